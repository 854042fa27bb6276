// The one pass over a TGA file's pixel data: fltLoad delivers every row to a
// callback that counts what the pixels hold, while the host watches the
// bytes the module reads to follow run-length packets. Memory stays that of
// a row; the picture is never made.
#ifndef TGAHOST_PIXEL_PASS_H
#define TGAHOST_PIXEL_PASS_H

#include <cstdint>
#include <optional>
#include <string>

#include "host/check/pixel_census.h"
#include "host/check/rle_packet_scanner.h"
#include "host/module/filter_module.h"
#include "host/tga/tga_description.h"

namespace tgahost {

struct PixelPass {
    int32_t result = RESULT_FAILURE;  // fltLoad's
    int32_t deliveredRows = 0;
    std::optional<uint64_t> dataEnd;  // where the pixel data ends, when all of it is there
    PacketCrossings crossings;        // of run-length files
    PixelCensus census;
};

// Loads path, which description describes, through module with host's
// routines. The module must read the file's header (fltInfo did not refuse
// its format).
PixelPass RunPixelPass(const FilterModule& module, const ThreadContext& host,
                       const std::string& path, const TgaDescription& description);

}  // namespace tgahost

#endif  // TGAHOST_PIXEL_PASS_H
