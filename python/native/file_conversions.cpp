#include "python/native/file_conversions.h"

#include "host/files/foreign_formats.h"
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

// Encode reads PNG and TGA files; any other format it tells by its first
// bytes is refused by name, as tgatool refuses it.
bool startsAsPng(const ThreadContext& host, const std::string& path) {
    const std::string foreign = ForeignFormatOfFile(host, path);
    if (const auto failure = NotPngOrTgaFailure(foreign)) FailWithCode(path, *failure);
    return foreign == "PNG";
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
    const HostStatus written = WritePngFile(output, picture.image, PngWriteOptions{});
    if (!written.Ok()) FailWithCode(output, written);
    return picture.warnings;
}

std::vector<std::string> EncodeToTga(const std::string& input, const std::string& output) {
    SourceFiles source(input);
    LoadedPicture picture;
    TgaSaveOptions save = EncodeOptions(kDepthByAlpha, false, TgaOrigin::BottomLeft, false);
    std::string notCarried;
    if (startsAsPng(source.Host(), input)) {
        const HostStatus read = ReadPngFile(input, picture.image);
        if (!read.Ok()) FailWithCode(input, read);
    } else {
        picture = loadPicture(source);
        SaveAsKindOf(picture.facts.header, save);
        notCarried = CarrySourceNotes(picture.facts, save);
    }
    const std::string warning = SavePictureFile(TgaSavePictureOf(picture.image), output, save);
    if (!warning.empty()) picture.warnings.push_back(warning);
    if (!notCarried.empty()) picture.warnings.push_back(output + ": " + notCarried);
    return picture.warnings;
}

}  // namespace tgapy
