// Reading and writing PNG files by name, over the stream functions of
// whichever PNG implementation the build has.
#include <cerrno>
#include <cstring>

#include "host/files/replacement_file.h"
#include "host/files/system_files.h"
#include "host/png/png_file.h"

bool ReadPngFile(const std::string& path, RgbaImage& image, std::string& error,
                 uint64_t maxPictureBytes) {
    std::FILE* stream = OpenNamedFile(path, "rb");
    if (stream == nullptr) {
        image = RgbaImage{};
        error = std::strerror(errno);
        return false;
    }
    const bool read = ReadPngStream(stream, image, error, maxPictureBytes);
    std::fclose(stream);
    return read;
}

bool WritePngFile(const std::string& path, const RgbaImage& image, const PngWriteOptions& options,
                  std::string& error) {
    error = NoPixelsReason(image.width, image.height);
    if (!error.empty()) return false;
    ReplacementFile file(path, options.durability);
    if (!file.Created()) {
        error = file.Error();
        return false;
    }
    std::FILE* stream = OpenNamedFile(file.TemporaryPath(), "wb");
    if (stream == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = WritePngStream(stream, image, options, error);
    if (std::fclose(stream) != 0 && written) {
        error = std::strerror(errno);
        return false;
    }
    if (!written) return false;
    if (!file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}
