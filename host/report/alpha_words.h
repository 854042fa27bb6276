// How info tells the alpha of a file: what decode's default rule does with
// the byte beside the colour, and where the file's own fields say otherwise.
#ifndef TGAHOST_ALPHA_WORDS_H
#define TGAHOST_ALPHA_WORDS_H

#include <string>

#include "host/tga/tga_description.h"

namespace tgahost {

// "the 4th byte, as other readers take it (opaque if it is 0 in every
// pixel); the extension area says attributes type 0 (no alpha): --alpha
// declared shows the picture opaque".
std::string TgaAlphaWords(const TgaDescription& description);

}  // namespace tgahost

#endif  // TGAHOST_ALPHA_WORDS_H
