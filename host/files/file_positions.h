// Positions in the files a host keeps in memory, moved as the routines'
// Write and Seek move them. A position stays where the routines' 32-bit
// results can report it.
#ifndef TGAHOST_FILE_POSITIONS_H
#define TGAHOST_FILE_POSITIONS_H

#include <cstdint>
#include <optional>

namespace tgahost {

constexpr uint64_t kLargestFilePosition = INT32_MAX;

// Whether count bytes written at position end within kLargestFilePosition.
constexpr bool FitsAfter(uint64_t position, uint32_t count) {
    return position <= kLargestFilePosition && count <= kLargestFilePosition - position;
}

// Where a seek by offset from origin (SEEK_FROM_START, _CURRENT or _END)
// goes, from current in a file of size bytes (negative when the size cannot
// be found out); nothing for an unknown origin, an unknown size from the end,
// or a position before the start or beyond kLargestFilePosition.
std::optional<uint64_t> SeekTarget(int32_t origin, int32_t offset, uint64_t current, int64_t size);

}  // namespace tgahost

#endif  // TGAHOST_FILE_POSITIONS_H
