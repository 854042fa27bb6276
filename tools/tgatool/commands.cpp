/*
 * Describes or converts one file per call and answers with an exit status. Each Run function
 * builds its own Host, which holds the filter module, and stops at once if the module did not
 * load. RunInfo prints the fields of a FileInfo, RunDecode carries a picture from the module to a
 * PNG, and RunEncode carries one the other way. Failures go through fail, which prints the line
 * and supplies the status to return, so a later step runs only when those before it succeeded.
 */
#include "tools/tgatool/commands.h"

#include <cstdio>

#include "host/filter_module.h"
#include "host/host_files.h"
#include "host/palette_quantizer.h"
#include "host/png_file.h"
#include "host/result_names.h"
#include "host/tga_loader.h"
#include "host/tga_saver.h"

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;

// Returning the status lets a caller report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "tgatool: %s\n", message.c_str());
    return kFailed;
}

const char* viewName(int32_t view) {
    switch (view) {
        case VIEW_TOP_LEFT: return "top left";
        case VIEW_TOP_RIGHT: return "top right";
        case VIEW_BOTTOM_RIGHT: return "bottom right";
        case VIEW_BOTTOM_LEFT: return "bottom left";
        // The value comes from the module, so one outside the four constants still has to print as
        // a word.
        default: return "unknown";
    }
}

// What every command needs: the module, loaded as a host loads it, and the
// host's file routines.
struct Host {
    // A failed load shows in Loaded(), with the reason in Error(), so each command asks before it
    // passes the module on.
    FilterModule module{DefaultFilterModulePath()};
    ThreadContext files = FileSystemContext();
};

int moduleMissing(const Host& host) {
    return fail("cannot load the filter module: " + host.module.Error());
}

}  // namespace

int RunInfo(const std::string& tgaPath) {
    Host host;
    if (!host.module.Loaded()) return moduleMissing(host);
    TgaDescription description;
    const int32_t described = DescribeTga(host.module, host.files, tgaPath, description);
    // Two results are tested, the one returned and the one stored in the description; the fields
    // below are printed only when both are RESULT_SUCCESS.
    if (described != RESULT_SUCCESS || description.infoResult != RESULT_SUCCESS) {
        return fail("cannot describe " + tgaPath + ": " + DescribeResult(description.infoResult) +
                    ": " + description.refusal);
    }
    const FileInfo& info = description.info;
    const char* compression = info.Compression[0] != '\0' ? info.Compression : "none";
    std::printf("file:           %s\n", tgaPath.c_str());
    // The casts here and below make each argument match its format, whatever integer type the
    // field has.
    std::printf("format:         %d (%s)\n", static_cast<int>(info.Format),
                info.Format == FORMAT_TGA_RLE ? "run-length TGA" : "TGA");
    std::printf("size:           %d x %d\n", static_cast<int>(info.Width),
                static_cast<int>(info.Height));
    std::printf("bits per pixel: %d\n", static_cast<int>(info.BitsPerPixel));
    std::printf("view:           %d (%s)\n", static_cast<int>(info.ViewPerspective),
                viewName(info.ViewPerspective));
    std::printf("colour order:   %d\n", static_cast<int>(info.ColorOrder));
    std::printf("image size:     %u bytes\n", static_cast<unsigned>(info.ImageSize));
    std::printf("compression:    %s\n", compression);
    // Padded to four hex digits: 5 prints as 0x0005.
    std::printf("flags:          0x%04x\n", static_cast<unsigned>(info.Flags));
    return kSucceeded;
}

int RunDecode(const std::string& tgaPath, const std::string& pngPath) {
    Host host;
    if (!host.module.Loaded()) return moduleMissing(host);
    RgbaImage image;
    const TgaLoadOutcome outcome = LoadTga(host.module, host.files, tgaPath, image);
    if (outcome.result != RESULT_SUCCESS) {
        return fail("cannot load " + tgaPath + ": " + outcome.message + " (" +
                    DescribeResult(outcome.result) + ")");
    }
    std::string error;
    // Reached only with a loaded picture, so a TGA that fails to load leaves a PNG already at
    // pngPath as it was.
    if (!WritePngFile(pngPath, image, PngWriteOptions{}, error)) {
        return fail("cannot write " + pngPath + ": " + error);
    }
    return kSucceeded;
}

int RunEncode(const std::string& pngPath, const std::string& tgaPath, int32_t bitsPerPixel,
              bool runLength) {
    Host host;
    if (!host.module.Loaded()) return moduleMissing(host);
    RgbaImage image;
    std::string error;
    if (!ReadPngFile(pngPath, image, error)) return fail("cannot read " + pngPath + ": " + error);
    TgaSaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    options.runLength = runLength;
    // Handed over whatever the depth is; the saver gets the palette routine as a function.
    options.quantize = QuantizeToPalette;
    const TgaSaveOutcome outcome = SaveTgaFile(host.module, image, tgaPath, options);
    if (outcome.result != RESULT_SUCCESS) {
        return fail("cannot save " + tgaPath + ": " + outcome.message + " (" +
                    DescribeResult(outcome.result) + ")");
    }
    // The file is saved by now. fail is used just for its line on standard error; its status is
    // dropped and the command still succeeds.
    if (!outcome.warning.empty()) fail(tgaPath + ": " + outcome.warning);
    return kSucceeded;
}
