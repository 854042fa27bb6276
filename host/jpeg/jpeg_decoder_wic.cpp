// JPEG pixels through the Windows Imaging Component's JPEG codec, converted
// to RGBA by WIC and copied in bands of rows.
#include <shlwapi.h>

#include <algorithm>
#include <climits>

#include "host/jpeg/jpeg_decoder.h"
#include "host/png/picture_limit.h"
#include "host/png/wic_factory.h"

namespace tgahost {

namespace {

// Rows are copied in bands of about this many bytes.
constexpr std::size_t kBandBytes = 1 << 20;

HRESULT copyRows(IWICBitmapSource* source, RgbaImage& image) {
    const std::size_t rowBytes = image.RowBytes();
    // Rows of 7680 bytes give bands of 136; a row longer than kBandBytes still gets a band of one,
    // so the loop always advances.
    const auto band = static_cast<int32_t>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    for (int32_t y = 0; y < image.height; y += band) {
        const int32_t rows = std::min(band, image.height - y);
        const WICRect rect{0, y, image.width, rows};
        // The buffer size is a 32-bit UINT. A band keeps it near 1 MiB, or to one long row, where
        // a whole picture's bytes might not fit.
        const HRESULT copied = source->CopyPixels(&rect, static_cast<UINT>(rowBytes),
                                                  static_cast<UINT>(rowBytes * rows), image.Row(y));
        if (FAILED(copied)) return copied;
    }
    return S_OK;
}

HostStatus decode(IStream* stream, RgbaImage& image, uint64_t maxPictureBytes) {
    // Declared before the interfaces below, so that they are released before the factory is
    // destroyed, whichever return is taken.
    const WicFactory factory;
    const HostStatus ready = factory.Status();
    if (!ready.Ok()) return ready;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    HRESULT result = factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &decoder);
    // Each step runs only if the one before succeeded, so result keeps the first failure and one
    // check after GetSize covers them all.
    if (SUCCEEDED(result)) result = decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand);
    if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
    UINT width = 0, height = 0;
    if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
    if (FAILED(result)) {
        return WicFailure(RESULT_BAD_FORMAT, "not a JPEG picture that can be read", result);
    }
    // WIC gives unsigned sizes; the comparison comes first so that the casts to int32_t keep their
    // value. The pixels start unset, and copyRows either fills each row or reports a failure.
    if (width > INT32_MAX || height > INT32_MAX ||
        !ResizeRgbaImageUnset(image, static_cast<int32_t>(width), static_cast<int32_t>(height),
                              maxPictureBytes)) {
        return PictureTooLarge(width, height, maxPictureBytes);
    }
    ComPtr<IWICBitmapSource> source;
    // This only sets up the conversion. Pixels are decoded as copyRows asks for them, so damaged
    // image data shows up there.
    result = WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame.Get(), &source);
    if (SUCCEEDED(result)) result = copyRows(source.Get(), image);
    if (FAILED(result))
        return WicFailure(RESULT_BAD_FORMAT, "the JPEG's pixels cannot be read", result);
    return {};
}

}  // namespace

HostStatus DecodeJpeg(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                      uint64_t maxPictureBytes) {
    // SHCreateMemStream takes a 32-bit size; a larger one would be cut short by the cast below.
    if (size > UINT_MAX) return {RESULT_READ_FAILED, "holds more than 4 GiB"};
    ComPtr<IStream> stream;
    // Attach takes over the reference the call returns without adding another.
    stream.Attach(SHCreateMemStream(bytes, static_cast<UINT>(size)));
    if (!stream) return {RESULT_NO_MEMORY, kNoMemoryWords};
    return decode(stream.Get(), image, maxPictureBytes);
}

}  // namespace tgahost
