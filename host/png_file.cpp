/*
 * Reads and writes PNG files as 8-bit RGBA through libpng's png_image, which PngImage frees on
 * scope exit. Reading takes two steps, since the header must give the size before the pixel buffer
 * can be made.
 */
#include "host/png_file.h"

#include <png.h>

namespace {

// Frees libpng's working memory on every way out.
class PngImage {
public:
    PngImage() {
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image& Get() { return image_; }
    std::string Message() const { return image_.message; }

private:
    png_image image_{};
};

}  // namespace

bool ReadPngFile(const std::string& path, RgbaImage& image, std::string& error) {
    PngImage png;
    if (!png_image_begin_read_from_file(&png.Get(), path.c_str())) {
        error = png.Message();
        return false;
    }
    // Beginning the read sets format to the file's own; replacing it before the finish makes
    // libpng convert to the four channels the buffer is sized for.
    png.Get().format = PNG_FORMAT_RGBA;
    // libpng's sizes are unsigned, so they are checked before the casts, which could otherwise
    // turn them negative.
    if (png.Get().width > INT32_MAX || png.Get().height > INT32_MAX ||
        !ResizeRgbaImage(image, static_cast<int32_t>(png.Get().width),
                         static_cast<int32_t>(png.Get().height))) {
        error = "image too large";
        return false;
    }
    // A row stride of 0 tells libpng that the rows lie packed without gaps.
    if (!png_image_finish_read(&png.Get(), nullptr, image.pixels.data(), 0, nullptr)) {
        error = png.Message();
        // Drops pixels that may be only partly decoded.
        image = RgbaImage{};
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const RgbaImage& image, std::string& error) {
    PngImage png;
    png.Get().width = static_cast<png_uint_32>(image.width);
    png.Get().height = static_cast<png_uint_32>(image.height);
    png.Get().format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png.Get(), path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = png.Message();
        return false;
    }
    return true;
}
