// Compressed text in PNG files, held to the limit libpng keeps to: a decoder
// that inflates every text chunk as it opens a file (WIC's under Wine does)
// would make a few hundred kilobytes of zTXt into gigabytes.
#ifndef TGAHOST_PNG_TEXT_CHUNKS_H
#define TGAHOST_PNG_TEXT_CHUNKS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tgahost {

// The inflated text and profile bytes a file may carry in all: libpng's
// limit for one chunk, which the POSIX reader keeps.
constexpr std::size_t kMostInflatedTextBytes = std::size_t{8} << 20;

// Copies the PNG's bytes into kept without the compressed chunks (zTXt,
// compressed iTXt, iCCP) that would take the inflated text past
// kMostInflatedTextBytes, counting them in file order, as libpng passes over
// a chunk too large for it. False, with kept untouched, when every chunk
// fits; bytes that are not PNG chunks are left for the decoder to refuse.
bool WithoutOversizedText(const uint8_t* bytes, std::size_t size, std::vector<uint8_t>& kept);

}  // namespace tgahost

#endif  // TGAHOST_PNG_TEXT_CHUNKS_H
