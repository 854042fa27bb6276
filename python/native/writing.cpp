/*
 * Saves a picture as a TGA file, to a path or into the caller's memory, and turns the outcome into
 * a warning line or a thrown TgaFailure. A caller saving into memory sizes it with MostFileBytes,
 * passes options such as those of EncodeOptions, and gets the length used back from
 * SavePictureInto.
 */
#include "python/native/writing.h"

#include <tgafilter/tga_format.h>

#include "host/png/palette_quantizer.h"
#include "host/report/file_notes.h"
#include "python/native/shared_module.h"
#include "python/native/single_file.h"
#include "python/native/tga_failure.h"

using namespace tgahost;

namespace tgapy {

namespace {

std::string warningOf(const std::string& name, const TgaSaveOutcome& outcome) {
    // The status is settled first, so a returned line means that the save succeeded.
    if (!outcome.status.Ok()) FailWithCode(name, outcome.status);
    return outcome.warning.empty() ? "" : name + ": " + outcome.warning;
}

}  // namespace

// With room for the image ID, a colour map, the extension area and the
// footer. Run-length data is at most a packet header longer than the raw
// pixels for every 128 pixels of a row.
std::size_t MostFileBytes(const TgaSavePicture& picture, const TgaSaveOptions& options) {
    // 255 is the longest image ID its one-byte length allows, and 256 * 4 a full map of 32-bit
    // entries.
    constexpr std::size_t kAround = TGA_HEADER_BYTES + 255 + 256 * 4 + 1024;
    const std::size_t pixelBytes = options.bitsPerPixel == kDepthByAlpha
                                       ? picture.rows.PixelBytes()
                                       : static_cast<std::size_t>(options.bitsPerPixel) / 8;
    const auto width = static_cast<std::size_t>(picture.rows.Width());
    const auto height = static_cast<std::size_t>(picture.rows.Height());
    // The + 1 pays for the header of a last, partly filled packet: 200 pixels of 4 bytes need 800
    // + 1 + 1 = 802 bytes a row.
    return (width * pixelBytes + width / TGA_MAX_PACKET_PIXELS + 1) * height + kAround;
}

TgaSaveOptions EncodeOptions(int32_t bitsPerPixel, bool runLength, TgaOrigin origin, bool tga1) {
    TgaSaveOptions options;
    if (!tga1) options.extension = ToolExtensionArea();
    options.bitsPerPixel = bitsPerPixel;
    options.runLength = runLength;
    options.origin = origin;
    options.quantize = QuantizeToPalette;
    return options;
}

std::string SavePictureFile(const TgaSavePicture& picture, const std::string& path,
                            const TgaSaveOptions& options) {
    return warningOf(path, SaveTgaFile(SharedModule(), picture, path, options));
}

std::string SavePictureInto(const TgaSavePicture& picture, const std::string& name,
                            const TgaSaveOptions& options, uint8_t* data, std::size_t capacity,
                            std::size_t& length) {
    BufferFile file(name, data, capacity);
    // The record's routines point at file, so both live only for this call.
    ThreadContext host = file.Context();
    const std::string warning =
        warningOf(name, SaveTga(SharedModule(), host, picture, name, options));
    // Reached only after a successful save; on failure warningOf throws and length keeps its old
    // value.
    length = file.Length();
    return warning;
}

}  // namespace tgapy
