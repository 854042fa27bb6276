#include "python/native/file_conversions.h"

#include "host/files/foreign_formats.h"
#include "host/png/png_file.h"
#include "host/report/file_notes.h"
#include "host/tga/tga_file_kind.h"
#include "python/native/reading.h"
#include "python/native/source_files.h"
#include "python/native/tga_failure.h"
#include "python/native/writing.h"

using namespace tgahost;

namespace tgapy {

namespace {

// Encode reads PNG and TGA files; any other format it tells by its first
// bytes is refused by name, as tgatool refuses it.
bool startsAsPng(const ThreadContext& host, const std::string& path) {
    const std::string foreign = ForeignFormatOfFile(host, path);
    if (!foreign.empty() && foreign != "PNG") {
        throw TgaFailure(RESULT_BAD_FORMAT, path + ": a " + foreign + " file, not PNG or TGA");
    }
    return foreign == "PNG";
}

}  // namespace

std::vector<std::string> DecodeToPng(const std::string& input, const std::string& output) {
    SourceFiles source(input, std::nullopt);
    LoadedPicture picture = LoadPicture(source, TgaLoadOptions{});
    // What the file says of its picture goes into the PNG, as tgatool writes it.
    PngWriteOptions png;
    if (picture.facts.extension) png.notes = PngNotesOfTgaArea(*picture.facts.extension);
    const HostStatus written = WritePngFile(output, picture.image, png);
    // As tgatool tells a PNG's failure: without the code.
    if (!written.Ok()) throw TgaFailure(written.result, output + ": " + written.message);
    return picture.warnings;
}

std::vector<std::string> EncodeToTga(const std::string& input, const std::string& output) {
    SourceFiles source(input, std::nullopt);
    LoadedPicture picture;
    TgaSaveOptions save = EncodeOptions(kDepthByAlpha, false, TgaOrigin::BottomLeft, false);
    std::string notCarried;
    if (startsAsPng(source.Host(), input)) {
        PngNotes notes;
        const HostStatus read = ReadPngFile(input, picture.image, kMaxRgbaImageBytes, &notes);
        if (!read.Ok()) throw TgaFailure(read.result, input + ": " + read.message);
        CarryPngNotes(notes, save);
    } else {
        picture = LoadPicture(source, TgaLoadOptions{});
        SaveAsKindOf(picture.facts.header, save);
        notCarried = CarrySourceNotes(picture.facts, save);
    }
    const std::string warning = SavePictureFile(picture.image, output, save);
    if (!warning.empty()) picture.warnings.push_back(warning);
    if (!notCarried.empty()) picture.warnings.push_back(output + ": " + notCarried);
    return picture.warnings;
}

}  // namespace tgapy
