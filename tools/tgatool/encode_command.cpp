#include "tools/tgatool/encode_command.h"

#include "host/png/palette_quantizer.h"
#include "host/tga/tga_saver.h"
#include "tools/tgatool/conversions.h"
#include "tools/tgatool/picture_input.h"

namespace {

TgaSaveOutcome saveToStandardOutput(const FilterModule& module, const RgbaImage& image,
                                    const TgaSaveOptions& options) {
    MemoryFiles memory;
    ThreadContext memoryHost = memory.Context();
    TgaSaveOutcome outcome = SaveTga(module, memoryHost, image, kStandardStream, options);
    if (outcome.result != RESULT_SUCCESS) return outcome;
    if (!WriteStandardOutput(*memory.Find(kStandardStream), outcome.message)) {
        outcome.result = RESULT_WRITE_FAILED;
    }
    return outcome;
}

bool encodeFile(const FilterModule& module, const EncodeOptions& options,
                const Conversion& conversion, InputFiles& input, Console& console) {
    RgbaImage image;
    if (!ReadPicture(module, input, options.files.maxPictureBytes, console, image)) return false;

    TgaSaveOptions save;
    save.bitsPerPixel = options.depth.value_or(kDepthByAlpha);
    save.runLength = options.runLength;
    save.origin = options.origin;
    save.quantize = QuantizeToPalette;
    const TgaSaveOutcome outcome = conversion.output == kStandardStream
                                       ? saveToStandardOutput(module, image, save)
                                       : SaveTgaFile(module, image, conversion.output, save);
    const std::string name = OutputName(conversion.output);
    if (outcome.result != RESULT_SUCCESS) {
        console.Line(name + ": " + WithResultCode(outcome.message, outcome.result));
        return false;
    }
    if (!outcome.warning.empty()) console.Line(name + ": " + outcome.warning);
    return true;
}

}  // namespace

int RunEncode(const FilterModule& module, const EncodeOptions& options, Console& console) {
    return RunConversions(options.files, {"encode", ".tga"}, console,
                          [&](const Conversion& conversion, InputFiles& input) {
                              return encodeFile(module, options, conversion, input, console);
                          });
}
