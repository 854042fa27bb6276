// The bytes of a file a toolkit hands a plug-in, gathered whole before the
// host reads them, within what a picture the host takes on can need.
#ifndef TGADESKTOP_FILE_BYTES_H
#define TGADESKTOP_FILE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/status/host_status.h"

namespace tgadesktop {

// Appends count bytes from data to bytes; RESULT_NO_MEMORY, leaving bytes as
// they were, when they would exceed the most a TGA file of a picture within
// maxPictureBytes of RGBA can need, or when memory runs out.
tgahost::HostStatus AppendFileBytes(std::vector<uint8_t>& bytes, const uint8_t* data,
                                    std::size_t count, uint64_t maxPictureBytes);

}  // namespace tgadesktop

#endif  // TGADESKTOP_FILE_BYTES_H
