/*
 * Converts one picture file per call by way of an RGBA image in memory: TGA to PNG, or PNG, JPEG
 * and TGA to TGA. Both directions read a TGA through loadPicture, whose facts about the file then
 * shape what is written. A failed step ends the call through FailWithCode, and the code after it
 * counts on that call not returning. Warnings gather in the picture and go back to the caller only
 * at the end.
 */
#include "python/native/file_conversions.h"

#include "host/files/foreign_formats.h"
#include "host/jpeg/jpeg_file.h"
#include "host/png/png_file.h"
#include "host/report/file_notes.h"
#include "host/tga/tga_file_kind.h"
#include "host/tga/tga_loader.h"
#include "python/native/shared_module.h"
#include "python/native/source_files.h"
#include "python/native/tga_failure.h"
#include "python/native/writing.h"

using namespace tgahost;

namespace tgapy {

namespace {

// Encode reads PNG, JPEG and TGA files: "PNG", "JPEG", or "" for a TGA file;
// any other format it tells by its first bytes is refused by name, as
// tgatool refuses it.
std::string encodedFormatOf(const ThreadContext& host, const std::string& path) {
    // An accepted name goes back unchanged, so EncodeToTga can take whatever is neither PNG nor
    // JPEG as a TGA.
    const std::string foreign = ForeignFormatOfFile(host, path);
    if (const auto failure = NotPngJpegOrTgaFailure(foreign)) FailWithCode(path, *failure);
    return foreign;
}

struct LoadedPicture {
    RgbaImage image;
    std::vector<std::string> warnings;  // one line each, named as tgatool names them
    TgaFileFacts facts;
};

LoadedPicture loadPicture(SourceFiles& source) {
    LoadedPicture picture;
    TgaLoadOutcome outcome = LoadTga(SharedModule(), source.Host(), source.Name(), picture.image);
    if (!outcome.status.Ok()) FailWithCode(source.Name(), outcome.status);
    for (const std::string& warning : outcome.warnings) {
        picture.warnings.push_back(source.Name() + ": " + warning);
    }
    picture.facts = std::move(outcome.facts);
    return picture;
}

}  // namespace

std::vector<std::string> DecodeToPng(const std::string& input, const std::string& output) {
    SourceFiles source(input);
    LoadedPicture picture = loadPicture(source);
    // What the file says of its picture goes into the PNG, as tgatool writes it.
    PngWriteOptions png;
    // A file without an extension area leaves the notes at their defaults.
    if (picture.facts.extension) png.notes = PngNotesOfTgaArea(*picture.facts.extension);
    const HostStatus written = WritePngFile(output, picture.image, png);
    if (!written.Ok()) FailWithCode(output, written);
    return picture.warnings;
}

std::vector<std::string> EncodeToTga(const std::string& input, const std::string& output) {
    SourceFiles source(input);
    LoadedPicture picture;
    // Set before the input is read, as the PNG and TGA branches adjust these options; a JPEG
    // leaves them as they are.
    TgaSaveOptions save = EncodeOptions(kDepthByAlpha, false, TgaOrigin::BottomLeft, false);
    std::string notCarried;
    const std::string format = encodedFormatOf(source.Host(), input);
    if (format == "PNG") {
        PngNotes notes;
        const HostStatus read = ReadPngFile(input, picture.image, kMaxRgbaImageBytes, &notes);
        if (!read.Ok()) FailWithCode(input, read);
        CarryPngNotes(notes, save);
    } else if (format == "JPEG") {
        const HostStatus read = ReadJpegFile(input, picture.image);
        if (!read.Ok()) FailWithCode(input, read);
    } else {
        // Replaces the whole picture, warnings included, so nothing may be added to it earlier.
        picture = loadPicture(source);
        SaveAsKindOf(picture.facts.header, save);
        notCarried = CarrySourceNotes(picture.facts, save);
    }
    // notCarried waits until after the save, so a TGA with one warning of each sort returns the
    // load's, the save's, then this one.
    const std::string warning = SavePictureFile(TgaSavePictureOf(picture.image), output, save);
    if (!warning.empty()) picture.warnings.push_back(warning);
    if (!notCarried.empty()) picture.warnings.push_back(output + ": " + notCarried);
    return picture.warnings;
}

}  // namespace tgapy
