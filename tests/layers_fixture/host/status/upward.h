// A status header that reaches up into the TGA layer: the layer check must
// refuse it.
#include "host/tga/tga_loader.h"
