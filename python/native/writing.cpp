#include "python/native/writing.h"

#include "host/files/memory_files.h"
#include "host/png/palette_quantizer.h"
#include "host/report/file_notes.h"
#include "python/native/shared_module.h"
#include "python/native/tga_failure.h"

using namespace tgahost;

namespace tgapy {

namespace {

std::string warningOf(const std::string& name, const TgaSaveOutcome& outcome) {
    if (!outcome.status.Ok()) FailWithCode(name, outcome.status);
    return outcome.warning.empty() ? "" : name + ": " + outcome.warning;
}

}  // namespace

TgaSaveOptions EncodeOptions(int32_t bitsPerPixel, bool runLength, TgaOrigin origin, bool tga1) {
    TgaSaveOptions options;
    if (!tga1) options.extension = ToolExtensionArea();
    options.bitsPerPixel = bitsPerPixel;
    options.runLength = runLength;
    options.origin = origin;
    options.quantize = QuantizeToPalette;
    return options;
}

std::string SavePictureFile(const RgbaImage& image, const std::string& path,
                            const TgaSaveOptions& options) {
    return warningOf(path, SaveTgaFile(SharedModule(), image, path, options));
}

std::string SavePictureBytes(const RgbaImage& image, const std::string& name,
                             const TgaSaveOptions& options, std::vector<uint8_t>& bytes) {
    MemoryFiles memory;
    ThreadContext host = memory.Context();
    const std::string warning =
        warningOf(name, SaveTga(SharedModule(), host, image, name, options));
    bytes = *memory.Find(name);
    return warning;
}

}  // namespace tgapy
