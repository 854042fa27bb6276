// The memory a decode holds that a file's contents decide: the heap blocks
// of the PNG reader and the picture pages backed so far (by the decoder's
// writes or by the page warmer ahead of them). A file that declares a large
// picture or chunk but holds little must not make this grow far; the peak
// shows whether it did.
#ifndef TGAHOST_MEMORY_ACCOUNT_H
#define TGAHOST_MEMORY_ACCOUNT_H

#include <cstddef>
#include <cstdint>

namespace tgahost {

void AccountBytesTaken(std::size_t count);
void AccountBytesReleased(std::size_t count);

// The bytes held now, across all threads.
uint64_t HeldAccountedBytes();
// The most bytes held at once since the last reset, across all threads.
uint64_t PeakAccountedBytes();
// Starts a new peak from what is held now.
void ResetPeakAccountedBytes();

}  // namespace tgahost

#endif  // TGAHOST_MEMORY_ACCOUNT_H
