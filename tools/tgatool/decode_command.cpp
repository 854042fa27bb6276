#include "tools/tgatool/decode_command.h"

#include <cstdio>

#include "host/png_file.h"
#include "tools/tgatool/conversions.h"
#include "tools/tgatool/picture_input.h"

namespace {

bool writePng(const RgbaImage& image, const std::string& output, const PngWriteOptions& options,
              Console& console) {
    std::string error;
    const bool written = output == kStandardStream ? WritePngStream(stdout, image, options, error)
                                                   : WritePngFile(output, image, options, error);
    if (!written) console.Line(OutputName(output) + ": " + error);
    return written;
}

// Tells that a band of a run-length file came from the whole picture.
void noteWholeDecode(const std::string& input, const RowBand& rows, Console& console) {
    console.Line(InputName(input) + ": run-length pixels are read whole, so rows " +
                 std::to_string(rows.first) + " to " + std::to_string(rows.first + rows.count - 1) +
                 " were cut from the whole picture");
}

bool decodeFile(const FilterModule& module, const DecodeOptions& options,
                const Conversion& conversion, ThreadContext& host, Console& console) {
    InputFiles input(conversion.input, host);
    std::string error;
    if (!input.Ready(error)) {
        console.Line(InputName(conversion.input) + ": " + error);
        return false;
    }
    TgaLoadOptions load;
    if (options.rows) {
        load.firstRow = options.rows->first;
        load.rowCount = options.rows->count;
    }
    RgbaImage image;
    TgaLoadOutcome outcome;
    if (!LoadTgaPicture(module, input, load, console, image, outcome)) return false;
    if (outcome.bandCutFromWhole) noteWholeDecode(conversion.input, *options.rows, console);
    PngWriteOptions png;
    if (options.pngLevel) png.zlibLevel = *options.pngLevel;
    return writePng(image, conversion.output, png, console);
}

}  // namespace

int RunDecode(const FilterModule& module, const DecodeOptions& options, Console& console) {
    return RunConversions(options.files, ".png", console,
                          [&](const Conversion& conversion, ThreadContext& host) {
                              return decodeFile(module, options, conversion, host, console);
                          });
}
