#include "tga/jobs.h"

// The load operation is not built yet.
int32_t LoadTgaImage(const LoadRequest& /*request*/) { return RESULT_FAILURE; }
