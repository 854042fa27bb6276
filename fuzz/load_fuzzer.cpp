// Feeds arbitrary bytes to fltInfo and fltLoad as a TGA file, with request
// fields taken from the input too. Beyond the sanitizers' own checks, every
// call must close what it opened and give back every kernel block.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "fuzz/fuzz_module.h"
#include "tests/support/memory_host.h"

using namespace tgahost;

namespace {

// Reads every byte of every delivered row, so that a row shorter than the
// file row shows up as an out-of-bounds read.
int32_t FLTAPI touchRow(uintptr_t rowBytes, BitmapDescriptor*, const uint8_t* row, uint32_t flags,
                        int32_t, int32_t rowCount, uintptr_t) {
    Require(row != nullptr && rowCount == 1 && (flags & ROW_BASE) == ROW_BASE);
    volatile uint8_t sink = 0;
    for (uintptr_t i = 0; i < rowBytes; ++i) sink = sink ^ row[i];
    return RESULT_SUCCESS;
}

uintptr_t fileRowBytes(const Bytes& file) {
    if (file.size() < TGA_HEADER_BYTES) return 0;
    const TgaHeader header = TgaParseHeader(file.data());
    return uintptr_t{header.Width} * TgaBytesOfBits(header.PixelDepth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const int32_t kDepths[] = {1, 4, 8, 16, 24, 32, 2};
    const int32_t targetDepth = input.PickValueInArray(kDepths);
    const int32_t targetWidth = input.ConsumeIntegralInRange<int32_t>(0, 70000);
    const uint32_t bufferSize = input.ConsumeIntegralInRange<uint32_t>(0, 20000);
    const uint32_t readLimit = input.ConsumeIntegralInRange<uint32_t>(0, 64);
    const int32_t firstRow = input.ConsumeIntegral<int32_t>();
    const int32_t rowCount = input.ConsumeIntegralInRange<int32_t>(-2, 300);
    const Bytes file = input.ConsumeRemainingBytes<uint8_t>();

    const FilterModule& filter = FuzzedModule();
    MemoryHost host;
    host.PutFile("input.tga", file);
    host.LimitReads(readLimit);
    const uint32_t blocksBefore = ImgBlocksOutstanding();

    FileInfo info{};
    InfoRequest infoRequest{};
    infoRequest.FileHandle = host.OpenForHost("input.tga");
    infoRequest.Info = &info;
    infoRequest.HostContext = host.Context();
    filter.Info(&infoRequest);

    BitmapDescriptor bitmap{};
    bitmap.BitsPerPixel = targetDepth;
    bitmap.Width = targetWidth;
    LoadRequest request{};
    request.FileName = "input.tga";
    request.Bitmap = &bitmap;
    request.RowCallback = touchRow;
    request.CallbackParam = fileRowBytes(file);
    request.BufferSize = bufferSize;
    request.FirstRow = firstRow;
    request.RowCount = rowCount;
    request.HostContext = host.Context();
    filter.Load(&request);
    ImgForgetPalette(&bitmap);

    Require(host.OpenHandles() == 0);
    Require(ImgBlocksOutstanding() == blocksBefore);
    return 0;
}
