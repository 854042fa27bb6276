// Reading and writing PNG files by name, over the stream functions of
// whichever PNG implementation the build has.
#include <cerrno>
#include <cstring>

#include "host/files/replacement_file.h"
#include "host/files/system_files.h"
#include "host/png/png_file.h"

namespace tgahost {

HostStatus ReadPngFile(const std::string& path, RgbaImage& image, uint64_t maxPictureBytes,
                       PngNotes* notes) {
    std::FILE* stream = OpenNamedFile(path, "rb");
    if (stream == nullptr) {
        image = RgbaImage{};
        return {RESULT_OPEN_FAILED, std::strerror(errno)};
    }
    HostStatus read = ReadPngStream(stream, image, maxPictureBytes, notes);
    std::fclose(stream);
    return read;
}

HostStatus WritePngFile(const std::string& path, const RgbaImage& image,
                        const PngWriteOptions& options, PngNotesLeftOut* leftOut) {
    const std::string noPixels = NoPixelsReason(image.width, image.height);
    if (!noPixels.empty()) return {RESULT_BAD_PARAMETER, noPixels};
    ReplacementFile file(path, options.durability);
    if (!file.Status().Ok()) return file.Status();
    // The temporary file is made empty; opening it "wb" would truncate it,
    // and ext4 takes any truncation to zero for a file being replaced and
    // starts writing it back at its close.
    std::FILE* stream = OpenNamedFile(file.TemporaryPath(), file.WritesDirectly() ? "wb" : "r+b");
    if (stream == nullptr) return {RESULT_CREATE_FAILED, std::strerror(errno)};
    HostStatus written = WritePngStream(stream, image, options, leftOut);
    if (std::fclose(stream) != 0 && written.Ok())
        return {RESULT_WRITE_FAILED, std::strerror(errno)};
    if (!written.Ok()) return written;
    return file.Commit();
}

}  // namespace tgahost
