// The image data of a PNG (what its IDAT chunks hold) made from a picture:
// each row packed to the channels its colour type stores, filtered by the
// filter that suits it (png_rows.h), and deflated as one zlib stream.
//
// The stream is made in bands of rows, each band deflated on its own and
// ended on a byte boundary by a full flush, so that bands can be deflated on
// several threads at once and joined; their Adler-32 checksums are combined
// into the stream's. The bands do not depend on the number of threads, so
// the same picture gives the same bytes on one thread or many.
#ifndef TGAHOST_PNG_IMAGE_DATA_H
#define TGAHOST_PNG_IMAGE_DATA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/picture/rgba_image.h"
#include "host/png/png_rows.h"
#include "host/status/host_status.h"

namespace tgahost {

// The rows of a band: as many as fit this many filtered bytes, at least one.
// Each band starts with an empty window, which costs about 0.1 % in size.
constexpr std::size_t kPngBandBytes = std::size_t{2} << 20;

struct PngDeflateChoice {
    int zlibLevel;     // 0 stores; 1 chooses by band (see png_file.h); 2 to 9 zlib's searches
    unsigned threads;  // bands deflated at once, at least 1
};

// Deflates one band's filtered rows as level's rule has it (raw deflate,
// ended by a full flush, or by the final block for the last band); false
// when zlib failed. The part of the work that is zlib's alone.
bool DeflatePngBand(const std::vector<uint8_t>& filtered, int zlibLevel, bool last,
                    std::vector<uint8_t>& deflated);

// The zlib stream in pieces, in order (one a band, the zlib header in the
// first, the checksum in the last); RESULT_FAILURE when zlib failed,
// RESULT_NO_MEMORY when memory did.
HostStatus DeflatePngImageData(const RgbaImage& image, PngChannels channels,
                               const PngDeflateChoice& choice,
                               std::vector<std::vector<uint8_t>>& pieces);

}  // namespace tgahost

#endif  // TGAHOST_PNG_IMAGE_DATA_H
