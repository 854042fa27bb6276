// The module's kernel blocks while a 16000 x 16000 24-bit file streams
// through memory-backed I/O routines: the file's bytes are made as they are
// read and never held whole. The peak is sampled at every delivered row, as
// the module takes all its blocks before the first one.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "bench/filter_load.h"
#include "bench/sections.h"

using namespace tgahost;

namespace {

constexpr int32_t kSide = 16000;
constexpr uint32_t kPixelBytes = 3;
constexpr const char* kFileName = "streamed.tga";

// A bottom-left uncompressed 24-bit file whose pixel bytes follow a pattern
// of their offset.
class StreamedPicture : public FileContent {
public:
    StreamedPicture() {
        header_[TGA_IMAGE_TYPE_OFFSET] = TGA_TYPE_TRUE_COLOR;
        TgaPutWord16(header_ + TGA_WIDTH_OFFSET, kSide);
        TgaPutWord16(header_ + TGA_HEIGHT_OFFSET, kSide);
        header_[TGA_PIXEL_DEPTH_OFFSET] = kPixelBytes * 8;
    }
    uint64_t Size() const override {
        return TGA_HEADER_BYTES + uint64_t{kSide} * kSide * kPixelBytes;
    }
    void Read(uint64_t offset, uint8_t* out, uint32_t count) const override {
        for (; count > 0 && offset < TGA_HEADER_BYTES; --count) *out++ = header_[offset++];
        for (; count > 0; --count, ++offset) *out++ = static_cast<uint8_t>(offset ^ offset >> 11);
    }

private:
    uint8_t header_[TGA_HEADER_BYTES] = {};
};

struct Sampling {
    uint64_t peakBytes = 0;
    int32_t rows = 0;
};

int32_t FLTAPI sampleKernelBlocks(uintptr_t param, BitmapDescriptor*, const uint8_t*, uint32_t,
                                  int32_t, int32_t, uintptr_t) {
    Sampling& sampling = *reinterpret_cast<Sampling*>(param);
    sampling.peakBytes = std::max(sampling.peakBytes, ImgBytesOutstanding());
    ++sampling.rows;
    return RESULT_SUCCESS;
}

}  // namespace

void AddMemoryLines(RatioTable& table) {
    ContentFiles files;
    files.Put(kFileName, std::make_shared<StreamedPicture>());
    Sampling sampling;
    LoadThroughFilter(files, kFileName,
                      FilterLoad{kSide, kSide, kPixelBytes * 8, sampleKernelBlocks,
                                 reinterpret_cast<uintptr_t>(&sampling)});
    if (sampling.rows != kSide) std::abort();
    // What a decoder that returns the whole picture as RGBA, as stb_image does, holds.
    const double wholeImageBytes = double{kSide} * kSide * kRgbaBytes;
    table.AddBelowLimit("4 memory", "16000 x 16000 24-bit: kernel blocks vs whole RGBA image",
                        Measure::Bytes, static_cast<double>(sampling.peakBytes), wholeImageBytes,
                        1 << 20);
}
