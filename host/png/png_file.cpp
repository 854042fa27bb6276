#include "host/png/png_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "host/picture/page_warmer.h"

namespace {

constexpr std::size_t kMessageCapacity = 200;
constexpr uint8_t kOpaque = 255;
constexpr std::size_t kInflateBlockBytes = 256 * 1024;

// Where libpng's error handler leaves its message. libpng reports errors by
// a long jump out of its own frames, so the functions that call setjmp hold
// plain data only: the jump skips no destructor.
struct PngErrorText {
    char message[kMessageCapacity] = "";
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* text = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(text->message, sizeof text->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (an odd colour profile, say) do not stop the picture.
void onWarning(png_structp, png_const_charp) {}

// libpng's read or write structure and its info structure, destroyed on
// every way out.
class PngSession {
public:
    explicit PngSession(bool writing) : writing_(writing) {
        png_ = writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &text_, onError, onWarning)
                       : png_create_read_struct(PNG_LIBPNG_VER_STRING, &text_, onError, onWarning);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngSession() {
        if (writing_) {
            png_destroy_write_struct(&png_, &info_);
        } else {
            png_destroy_read_struct(&png_, &info_, nullptr);
        }
    }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    // False, with error set, when libpng could not even start.
    bool Ready(std::string& error) const {
        if (info_ == nullptr) error = "out of memory";
        return info_ != nullptr;
    }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }
    std::string Message() const { return text_.message; }

private:
    bool writing_;
    PngErrorText text_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Reads the header and asks for 8-bit RGBA rows whatever the file holds:
// palettes and tRNS expanded, 16-bit samples scaled (v / 257 rounded), grey
// spread to three channels, an opaque alpha added where there is none. No
// gamma transform is set, so samples keep their values.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Image data is inflated from large blocks, not libpng's 8 KiB ones. The
    // stream's own checksum is skipped: the chunks' CRCs guard every compressed
    // byte, and inflating those bytes gives the same rows every time.
    png_set_compression_buffer_size(png, kInflateBlockBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, kOpaque, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

bool readPng(const PngSession& reader, RgbaImage& image, std::string& error,
             uint64_t maxPictureBytes) {
    image = RgbaImage{};
    png_uint_32 width = 0, height = 0;
    if (!readHeader(reader.Png(), reader.Info(), &width, &height)) {
        error = reader.Message();
        return false;
    }
    if (width > INT32_MAX || height > INT32_MAX ||
        // png_read_image writes every row or fails, and a failure empties the picture.
        !ResizeRgbaImageUnset(image, static_cast<int32_t>(width), static_cast<int32_t>(height),
                              maxPictureBytes)) {
        error = "a " + std::to_string(width) + " x " + std::to_string(height) +
                " picture needs more than the limit of " + std::to_string(maxPictureBytes) +
                " bytes of RGBA, or more memory than there is";
        return false;
    }
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.Row(static_cast<int32_t>(y));
    bool read = false;
    {
        const PageWarmer warmer(image.pixels.data(), image.pixels.size());
        read = png_get_rowbytes(reader.Png(), reader.Info()) == image.RowBytes() &&
               readRows(reader.Png(), reader.Info(), rows.data());
    }
    if (!read) {
        error = reader.Message();
        image = RgbaImage{};
    }
    return read;
}

struct ByteSource {
    const uint8_t* next;
    std::size_t left;
};

void readFromBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (count > source->left) png_error(png, "the PNG data ends early");
    std::memcpy(out, source->next, count);
    source->next += count;
    source->left -= count;
}

// The smallest colour type that holds every pixel exactly.
int colorTypeFor(const RgbaImage& image) {
    bool grey = true, opaque = true;
    for (std::size_t i = 0; i < image.pixels.size() && (grey || opaque); i += kRgbaBytes) {
        const uint8_t* p = &image.pixels[i];
        grey = grey && p[0] == p[1] && p[1] == p[2];
        opaque = opaque && p[3] == kOpaque;
    }
    if (grey) return opaque ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_GRAY_ALPHA;
    return opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
}

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

// Keeps the channels a colour type stores: grey is the red channel, alpha the last.
void packRow(const uint8_t* rgba, int32_t width, int channels, uint8_t* out) {
    for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) {
        switch (channels) {
            case 1: *out++ = rgba[0]; break;
            case 2:
                *out++ = rgba[0];
                *out++ = rgba[3];
                break;
            case 3:
                *out++ = rgba[0];
                *out++ = rgba[1];
                *out++ = rgba[2];
                break;
            default:
                std::memcpy(out, rgba, kRgbaBytes);
                out += kRgbaBytes;
                break;
        }
    }
}

bool writeRows(png_structp png, png_infop info, const RgbaImage* image, int colorType, int level,
               uint8_t* rowBuffer) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_compression_level(png, level);
    // Each row less the row above leaves runs of zeros wherever a picture is
    // smooth or flat; at the fast level zlib looks for those runs only,
    // which keeps the file near the size of a full search in a fraction of
    // its time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, level == kRunMatchingLevel ? Z_RLE : Z_DEFAULT_STRATEGY);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
                 static_cast<png_uint_32>(image->height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image->height; ++y) {
        packRow(image->Row(y), image->width, channelsOf(colorType), rowBuffer);
        png_write_row(png, rowBuffer);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool ReadPngStream(std::FILE* stream, RgbaImage& image, std::string& error,
                   uint64_t maxPictureBytes) {
    PngSession reader(false);
    if (!reader.Ready(error)) return false;
    png_init_io(reader.Png(), stream);
    return readPng(reader, image, error, maxPictureBytes);
}

bool ReadPngBytes(const uint8_t* bytes, std::size_t size, RgbaImage& image, std::string& error,
                  uint64_t maxPictureBytes) {
    PngSession reader(false);
    if (!reader.Ready(error)) return false;
    ByteSource source{bytes, size};
    png_set_read_fn(reader.Png(), &source, readFromBytes);
    return readPng(reader, image, error, maxPictureBytes);
}

bool WritePngStream(std::FILE* stream, const RgbaImage& image, const PngWriteOptions& options,
                    std::string& error) {
    PngSession writer(true);
    if (!writer.Ready(error)) return false;
    const int colorType = colorTypeFor(image);
    std::vector<uint8_t> rowBuffer(image.RowBytes());
    png_init_io(writer.Png(), stream);
    if (!writeRows(writer.Png(), writer.Info(), &image, colorType, options.zlibLevel,
                   rowBuffer.data())) {
        error = writer.Message();
        return false;
    }
    if (std::fflush(stream) != 0 || std::ferror(stream)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
