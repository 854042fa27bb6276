// PNG files through the Windows Imaging Component's PNG codec.
//
// Pictures of 8 bits a sample or fewer are converted to RGBA by WIC. Those of
// 16 bits are copied as the codec delivers them and scaled here, v / 257
// rounded as the POSIX build's libpng does, because WIC's own converter keeps
// the high byte instead. WIC's PNG encoder offers no compression level, so
// the options' zlib level and threads are not used; its filter is set to
// Paeth, as libpng's is.
#include <shlwapi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "host/files/system_errors.h"
#include "host/picture/page_warmer.h"
#include "host/png/picture_limit.h"
#include "host/png/png_file.h"
#include "host/png/png_notes_wic.h"
#include "host/png/png_text_chunks.h"
#include "host/png/stdio_stream_wic.h"
#include "host/png/wic_factory.h"

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;
// Rows are copied in bands of about this many bytes.
constexpr std::size_t kBandBytes = 1 << 20;

// A 16-bit layout the PNG codec delivers: samples in the order R, G, B, A,
// grey taken as all three colours.
struct WideLayout {
    const GUID* format;
    int samples;  // 1 grey, 3 RGB, 4 RGBA
};
constexpr WideLayout kWideLayouts[] = {
    {&GUID_WICPixelFormat16bppGray, 1},
    {&GUID_WICPixelFormat48bppRGB, 3},
    {&GUID_WICPixelFormat64bppRGBA, 4},
};

const WideLayout* wideLayoutOf(const GUID& format) {
    for (const WideLayout& layout : kWideLayouts) {
        if (IsEqualGUID(*layout.format, format)) return &layout;
    }
    return nullptr;
}

uint8_t narrowed(uint16_t sample) {
    return static_cast<uint8_t>((sample + 128u) / 257u);
}

void narrowRow(const uint16_t* samples, int32_t width, int count, uint8_t* rgba) {
    for (int32_t x = 0; x < width; ++x, samples += count, rgba += kRgbaBytes) {
        if (count == 1) {
            rgba[0] = rgba[1] = rgba[2] = narrowed(samples[0]);
        } else {
            rgba[0] = narrowed(samples[0]);
            rgba[1] = narrowed(samples[1]);
            rgba[2] = narrowed(samples[2]);
        }
        rgba[3] = count == 4 ? narrowed(samples[3]) : kOpaque;
    }
}

int32_t bandRows(std::size_t rowBytes) {
    return static_cast<int32_t>(
        std::max<std::size_t>(1, kBandBytes / std::max<std::size_t>(rowBytes, 1)));
}

// Copies source's rows into the picture, in bands, narrowing them when the
// source is a 16-bit layout; the warmer hears of each band.
HRESULT copyRows(IWICBitmapSource* source, const WideLayout* wide, RgbaImage& image,
                 PageWarmer& warmer) {
    const std::size_t sourceRowBytes =
        wide != nullptr ? image.width * static_cast<std::size_t>(wide->samples) * 2
                        : image.RowBytes();
    const int32_t band = bandRows(sourceRowBytes);
    std::vector<uint16_t> wideRows(wide != nullptr ? sourceRowBytes / 2 * band : 0);
    for (int32_t y = 0; y < image.height; y += band) {
        const int32_t rows = std::min(band, image.height - y);
        const WICRect rect{0, y, image.width, rows};
        const UINT bytes = static_cast<UINT>(sourceRowBytes * rows);
        BYTE* into = wide != nullptr ? reinterpret_cast<BYTE*>(wideRows.data()) : image.Row(y);
        const HRESULT copied =
            source->CopyPixels(&rect, static_cast<UINT>(sourceRowBytes), bytes, into);
        if (FAILED(copied)) return copied;
        for (int32_t row = 0; wide != nullptr && row < rows; ++row) {
            narrowRow(wideRows.data() + row * sourceRowBytes / 2, image.width, wide->samples,
                      image.Row(y + row));
        }
        warmer.Filled(image.RowBytes() * static_cast<std::size_t>(y + rows));
    }
    return S_OK;
}

// The size the IHDR chunk declares, read before WIC sees the file: a decoder
// may allocate the whole picture as it opens it, and a few bytes can declare
// gigabytes. False when bytes do not start as a PNG, which WIC then reports.
bool declaredSize(const uint8_t* bytes, std::size_t size, uint64_t& width, uint64_t& height) {
    constexpr uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    constexpr std::size_t kSizeEnd = sizeof kStart + 8;
    if (size < kSizeEnd || std::memcmp(bytes, kStart, sizeof kStart) != 0) return false;
    const auto word = [bytes](std::size_t at) {
        return uint64_t{bytes[at]} << 24 | uint64_t{bytes[at + 1]} << 16 |
               uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    width = word(sizeof kStart);
    height = word(sizeof kStart + 4);
    return true;
}

HostStatus decode(IStream* stream, RgbaImage& image, uint64_t maxPictureBytes, PngNotes* notes) {
    image = RgbaImage{};
    const WicFactory factory;
    const HostStatus ready = factory.Status();
    if (!ready.Ok()) return ready;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    HRESULT result = factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder);
    if (SUCCEEDED(result)) result = decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand);
    if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
    UINT width = 0, height = 0;
    WICPixelFormatGUID format{};
    if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
    if (SUCCEEDED(result)) result = frame->GetPixelFormat(&format);
    if (FAILED(result)) {
        return WicFailure(RESULT_BAD_FORMAT, "not a PNG picture that can be read", result);
    }
    if (width > INT32_MAX || height > INT32_MAX ||
        !ResizeRgbaImageUnset(image, static_cast<int32_t>(width), static_cast<int32_t>(height),
                              maxPictureBytes)) {
        return PictureTooLarge(width, height, maxPictureBytes);
    }
    const WideLayout* wide = wideLayoutOf(format);
    ComPtr<IWICBitmapSource> source;
    result = wide != nullptr
                 ? frame.As(&source)
                 : WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame.Get(), &source);
    if (SUCCEEDED(result)) {
        PageWarmer warmer(image.pixels.data(), image.pixels.size());
        result = copyRows(source.Get(), wide, image, warmer);
    }
    if (FAILED(result)) {
        image = RgbaImage{};
        return WicFailure(RESULT_BAD_FORMAT, "the PNG's pixels cannot be read", result);
    }
    if (notes != nullptr) *notes = WicPngNotesOf(frame.Get());
    return {};
}

HostStatus readAll(std::FILE* stream, std::vector<uint8_t>& bytes) {
    uint8_t chunk[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    if (!std::ferror(stream)) return {};
    return SystemFailure(RESULT_READ_FAILED, "cannot be read", errno);
}

// Opaque pictures are written as RGB, others as RGBA; WIC takes blue first.
void packRow(const uint8_t* rgba, int32_t width, bool alpha, uint8_t* out) {
    for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) {
        *out++ = rgba[2];
        *out++ = rgba[1];
        *out++ = rgba[0];
        if (alpha) *out++ = rgba[3];
    }
}

// Asks for the Paeth filter, as the libpng build writes; an encoder that does
// not know the option writes with its own filter.
void choosePaethFilter(IPropertyBag2* options) {
    PROPBAG2 option{};
    option.pstrName = const_cast<LPOLESTR>(L"FilterOption");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UI1;
    value.bVal = WICPngFilterPaeth;
    options->Write(1, &option, &value);
}

HRESULT encode(const WicFactory& factory, const RgbaImage& image, const PngNotes& notes,
               IStream* stream, PngNotesLeftOut& leftOut) {
    const bool alpha = HasTransparency(image);
    const WICPixelFormatGUID wanted =
        alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    const std::size_t rowBytes = image.width * static_cast<std::size_t>(alpha ? 4 : 3);
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    HRESULT result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    if (SUCCEEDED(result)) result = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    if (SUCCEEDED(result)) result = encoder->CreateNewFrame(&frame, &options);
    if (FAILED(result)) return result;
    choosePaethFilter(options.Get());
    WICPixelFormatGUID format = wanted;
    result = frame->Initialize(options.Get());
    if (SUCCEEDED(result) && !notes.Empty()) leftOut = SetWicPngNotes(frame.Get(), notes);
    if (SUCCEEDED(result)) result = frame->SetSize(image.width, image.height);
    if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
    if (SUCCEEDED(result) && !IsEqualGUID(format, wanted))
        result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    const int32_t band = bandRows(rowBytes);
    std::vector<uint8_t> rows(rowBytes * std::min(band, image.height));
    for (int32_t y = 0; SUCCEEDED(result) && y < image.height; y += band) {
        const int32_t count = std::min(band, image.height - y);
        for (int32_t row = 0; row < count; ++row) {
            packRow(image.Row(y + row), image.width, alpha, rows.data() + row * rowBytes);
        }
        result = frame->WritePixels(count, static_cast<UINT>(rowBytes),
                                    static_cast<UINT>(rowBytes * count), rows.data());
    }
    if (SUCCEEDED(result)) result = frame->Commit();
    if (SUCCEEDED(result)) result = encoder->Commit();
    return result;
}

// A packed picture read as RGBA by read.
template <typename Read>
HostStatus readAsRgba(PackedPicture& picture, Read read) {
    RgbaImage image;
    const HostStatus status = read(image);
    picture = PackedPictureOf(std::move(image));
    return status;
}

}  // namespace

HostStatus ReadPngBytes(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                        uint64_t maxPictureBytes, PngNotes* notes) {
    image = RgbaImage{};
    if (size > UINT_MAX) return {RESULT_READ_FAILED, "holds more than 4 GiB"};
    uint64_t width = 0, height = 0;
    if (declaredSize(bytes, size, width, height) && width * height > maxPictureBytes / kRgbaBytes) {
        return PictureTooLarge(width, height, maxPictureBytes);
    }
    return CatchNoMemory([&] {
        std::vector<uint8_t> kept;
        if (WithoutOversizedText(bytes, size, kept)) {
            bytes = kept.data();
            size = kept.size();
        }
        ComPtr<IStream> stream;
        stream.Attach(SHCreateMemStream(bytes, static_cast<UINT>(size)));
        if (!stream) return HostStatus{RESULT_NO_MEMORY, kNoMemoryWords};
        return decode(stream.Get(), image, maxPictureBytes, notes);
    });
}

HostStatus ReadPngStream(std::FILE* stream, RgbaImage& image, uint64_t maxPictureBytes,
                         PngNotes* notes) {
    std::vector<uint8_t> bytes;
    const HostStatus read = CatchNoMemory([&] { return readAll(stream, bytes); });
    if (!read.Ok()) return read;
    return ReadPngBytes(bytes.data(), bytes.size(), image, maxPictureBytes, notes);
}

// WIC's pictures are RGBA, whatever the file holds.
HostStatus ReadPngStream(std::FILE* stream, PackedPicture& picture, uint64_t maxPictureBytes,
                         PngNotes* notes) {
    return readAsRgba(picture, [&](RgbaImage& image) {
        return ReadPngStream(stream, image, maxPictureBytes, notes);
    });
}

HostStatus ReadPngBytes(const uint8_t* bytes, std::size_t size, PackedPicture& picture,
                        uint64_t maxPictureBytes, PngNotes* notes) {
    return readAsRgba(picture, [&](RgbaImage& image) {
        return ReadPngBytes(bytes, size, image, maxPictureBytes, notes);
    });
}

HostStatus WritePngStream(std::FILE* stream, const RgbaImage& image, const PngWriteOptions& options,
                          PngNotesLeftOut* leftOut) {
    if (auto noPixels = NoPixelsFailure(image.width, image.height)) return *noPixels;
    return CatchNoMemory([&] {
        const WicFactory factory;
        const HostStatus ready = factory.Status();
        if (!ready.Ok()) return ready;
        ComPtr<StdioStream> out;
        out.Attach(new StdioStream(stream));
        PngNotesLeftOut notWritten;
        const HRESULT result = encode(factory, image, options.notes, out.Get(), notWritten);
        if (leftOut != nullptr) *leftOut = notWritten;
        if (out->FirstError() != 0) {
            return HostStatus{RESULT_WRITE_FAILED, SystemErrorWords(out->FirstError())};
        }
        if (FAILED(result))
            return WicFailure(RESULT_WRITE_FAILED, "the PNG cannot be made", result);
        errno = 0;
        if (std::fflush(stream) != 0) {
            return HostStatus{RESULT_WRITE_FAILED, SystemErrorWords(errno != 0 ? errno : EIO)};
        }
        return HostStatus{};
    });
}

}  // namespace tgahost
