// The refusal of a picture whose RGBA pixels would exceed the decoders'
// limit, in the words every PNG and JPEG decoder of the host gives.
#ifndef TGAHOST_PICTURE_LIMIT_H
#define TGAHOST_PICTURE_LIMIT_H

#include <cstdint>

#include "host/status/host_status.h"

namespace tgahost {

// "a 9000 x 9000 picture needs more than the limit of N bytes of RGBA, or
// more memory than there is", RESULT_NO_MEMORY.
HostStatus PictureTooLarge(uint64_t width, uint64_t height, uint64_t maxPictureBytes);

}  // namespace tgahost

#endif  // TGAHOST_PICTURE_LIMIT_H
