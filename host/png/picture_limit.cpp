/*
 * Words the refusal of an oversized picture; the size check itself is the caller's.
 */
#include "host/png/picture_limit.h"

#include <string>

#include "host/module/plain_words.h"

namespace tgahost {

// The 64-bit sides print exactly even beyond INT32_MAX, which readPng also refuses.
HostStatus PictureTooLarge(uint64_t width, uint64_t height, uint64_t maxPictureBytes) {
    return {RESULT_NO_MEMORY,
            WithArticle(std::to_string(width) + " x " + std::to_string(height) + " picture") +
                " needs more than the limit of " + std::to_string(maxPictureBytes) +
                " bytes of RGBA, or more memory than there is"};
}

}  // namespace tgahost
