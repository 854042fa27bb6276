#include "tga/jobs.h"

// The save operation is not built yet.
int32_t SaveTgaImage(SaveRequest& /*request*/) { return RESULT_FAILURE; }
