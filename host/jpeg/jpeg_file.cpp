#include "host/jpeg/jpeg_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/files/system_files.h"
#include "host/jpeg/jpeg_decoder.h"
#include "host/jpeg/jpeg_header.h"
#include "host/jpeg/upright_picture.h"
#include "host/png/picture_limit.h"

namespace tgahost {

namespace {

constexpr int kReadPrecision = 8;
constexpr int kCmykComponents = 4;

// The file's bytes: a JPEG is compressed, and both decoders take it whole.
// No JPEG holds more bytes than the RGBA of its picture, so a file beyond
// the picture limit is refused before it is all read.
HostStatus readWhole(std::FILE* stream, uint64_t maxPictureBytes, std::vector<uint8_t>& bytes) {
    uint8_t block[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, stream)) > 0) {
        bytes.insert(bytes.end(), block, block + count);
        if (bytes.size() > maxPictureBytes) {
            return {RESULT_NO_MEMORY, "a JPEG file of more bytes than the limit of " +
                                          std::to_string(maxPictureBytes) + " bytes of RGBA"};
        }
    }
    if (!std::ferror(stream)) return {};
    return {RESULT_READ_FAILED, std::string("cannot be read: ") + std::strerror(errno)};
}

}  // namespace

HostStatus ReadJpegBytes(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                         uint64_t maxPictureBytes) {
    image = RgbaImage{};
    JpegHeader header;
    const HostStatus read = ReadJpegHeader(bytes, size, header);
    if (!read.Ok()) return read;
    if (header.precision != kReadPrecision) {
        return {RESULT_BAD_FORMAT, "a " + std::to_string(header.precision) +
                                       "-bit JPEG: only JPEGs of 8-bit samples are read"};
    }
    if (header.components == kCmykComponents) {
        return {RESULT_BAD_FORMAT, "a CMYK JPEG: only grey and colour JPEGs are read"};
    }
    // Refused before a decoder sees it: a few bytes can declare 16 GiB.
    if (RgbaImageBytes(header.width, header.height) > maxPictureBytes) {
        return PictureTooLarge(header.width, header.height, maxPictureBytes);
    }
    return CatchNoMemory([&] {
        HostStatus decoded = DecodeJpeg(bytes, size, image, maxPictureBytes);
        if (decoded.Ok()) decoded = TurnUpright(image, header.orientation, maxPictureBytes);
        if (!decoded.Ok()) image = RgbaImage{};
        return decoded;
    });
}

HostStatus ReadJpegFile(const std::string& path, RgbaImage& image, uint64_t maxPictureBytes) {
    image = RgbaImage{};
    std::FILE* stream = OpenNamedFile(path, "rb");
    if (stream == nullptr) return {RESULT_OPEN_FAILED, std::strerror(errno)};
    std::vector<uint8_t> bytes;
    const HostStatus read =
        CatchNoMemory([&] { return readWhole(stream, maxPictureBytes, bytes); });
    std::fclose(stream);
    if (!read.Ok()) return read;
    return ReadJpegBytes(bytes.data(), bytes.size(), image, maxPictureBytes);
}

}  // namespace tgahost
