/*
 * Turns one input into a picture according to its format: PNG and JPEG go through their own
 * readers, anything else through the TGA loader. InputFiles supplies the bytes, and its Ready must
 * have succeeded first, since that is what puts standard input into memory. ReadPicture passes TGA
 * input on to LoadTgaPicture, and both report a failure on the console themselves, so a caller
 * need only stop on false.
 */
#include "tools/tgatool/picture_input.h"

#include "host/files/foreign_formats.h"
#include "host/jpeg/jpeg_file.h"
#include "host/png/png_file.h"

using namespace tgahost;

namespace tgatool {

TgaLoadOptions TgaLoadOptionsFor(const FileArguments& files, TgaAlphaChoice alpha) {
    TgaLoadOptions load;
    load.maxPictureBytes = files.maxPictureBytes;
    load.alpha = alpha;
    return load;
}

// Warnings are shown only after a successful load; on failure facts keeps its former value.
bool LoadTgaPicture(const FilterModule& module, InputFiles& input, const TgaLoadOptions& options,
                    Console& console, RgbaImage& image, TgaFileFacts* facts) {
    const std::string name = InputName(input.Name());
    TgaLoadOutcome outcome = LoadTga(module, input.Host(), input.Name(), image, options);
    if (!outcome.status.Ok()) {
        console.Failure(name, outcome.status);
        return false;
    }
    for (const std::string& warning : outcome.warnings) console.Note(name + ": " + warning);
    if (facts != nullptr) *facts = std::move(outcome.facts);
    return true;
}

bool ReadPicture(const FilterModule& module, InputFiles& input, const TgaLoadOptions& options,
                 Console& console, PackedPicture& picture, std::optional<TgaFileFacts>& tgaFacts,
                 PngNotes& pngNotes) {
    // Cleared before the format is known, so that objects a caller reuses carry nothing over from
    // an earlier input.
    tgaFacts.reset();
    pngNotes = PngNotes{};
    const std::string format = ForeignFormatOfFile(input.Host(), input.Name());
    const bool png = format == "PNG", jpeg = format == "JPEG";
    RgbaImage image;
    if (!png && !jpeg) {
        TgaFileFacts facts;
        if (!LoadTgaPicture(module, input, options, console, image, &facts)) return false;
        tgaFacts = std::move(facts);
        picture = PackedPictureOf(std::move(image));
        return true;
    }
    const uint64_t maxPictureBytes = options.maxPictureBytes;
    const std::vector<uint8_t>* held = input.Held();
    HostStatus read;
    // The PNG and JPEG readers take no host, so bytes held in memory are handed to them directly;
    // otherwise they open the file by name.
    if (held != nullptr) {
        read = png ? ReadPngBytes(held->data(), held->size(), picture, maxPictureBytes, &pngNotes)
                   : ReadJpegBytes(held->data(), held->size(), image, maxPictureBytes);
    } else {
        read = png ? ReadPngFile(input.Name(), picture, maxPictureBytes, &pngNotes)
                   : ReadJpegFile(input.Name(), image, maxPictureBytes);
    }
    if (jpeg) picture = PackedPictureOf(std::move(image));
    if (!read.Ok()) console.Failure(InputName(input.Name()), read);
    return read.Ok();
}

}  // namespace tgatool
