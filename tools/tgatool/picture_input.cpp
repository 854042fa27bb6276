#include "tools/tgatool/picture_input.h"

#include <cstring>

#include "host/files/host_files.h"
#include "host/module/result_names.h"
#include "host/png/png_file.h"

using namespace tgahost;

namespace tgatool {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool startsAsPng(InputFiles& input) {
    const HostFile file(input.Host(), input.Name());
    uint8_t start[sizeof kPngSignature];
    return file.IsOpen() && file.ReadAt(0, start, sizeof start) &&
           std::memcmp(start, kPngSignature, sizeof start) == 0;
}

}  // namespace

bool LoadTgaPicture(const FilterModule& module, InputFiles& input, const TgaLoadOptions& options,
                    Console& console, RgbaImage& image, TgaFileFacts* facts) {
    const std::string name = InputName(input.Name());
    TgaLoadOutcome outcome = LoadTga(module, input.Host(), input.Name(), image, options);
    if (!outcome.status.Ok()) {
        console.Line(name + ": " + WithResultCode(outcome.status));
        return false;
    }
    for (const std::string& warning : outcome.warnings) console.Line(name + ": " + warning);
    if (facts != nullptr) *facts = std::move(outcome.facts);
    return true;
}

bool ReadPicture(const FilterModule& module, InputFiles& input, const TgaLoadOptions& options,
                 Console& console, RgbaImage& image, std::optional<TgaFileFacts>& tgaFacts) {
    tgaFacts.reset();
    if (!startsAsPng(input)) {
        TgaFileFacts facts;
        if (!LoadTgaPicture(module, input, options, console, image, &facts)) return false;
        tgaFacts = std::move(facts);
        return true;
    }
    const uint64_t maxPictureBytes = options.maxPictureBytes;
    const std::vector<uint8_t>* held = input.Held();
    const HostStatus read = held != nullptr
                                ? ReadPngBytes(held->data(), held->size(), image, maxPictureBytes)
                                : ReadPngFile(input.Name(), image, maxPictureBytes);
    // PNG failures are told without their code, as they always were.
    if (!read.Ok()) console.Line(InputName(input.Name()) + ": " + read.message);
    return read.Ok();
}

}  // namespace tgatool
