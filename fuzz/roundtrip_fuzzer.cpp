// Saves an arbitrary bitmap through fltSave, raw or run-length, and loads
// the file back through fltLoad: every row must come back as it was fetched,
// in the order and view the origin bits promise, with nothing left open or
// allocated.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include <tgafilter/imgkernel_controls.h>

#include "fuzz/fuzz_module.h"
#include "tests/support/memory_host.h"

using namespace tgahost;

namespace {

// The bitmap to save. The descriptor comes first, so the host functions find
// the whole source from the pointer the module hands them.
struct Source {
    BitmapDescriptor bitmap{};
    BitmapDescriptor prepared{};
    std::vector<Bytes> rows;
    Bytes rowBuffer;
    PaletteBlock palette{};
};

Source& sourceOf(BitmapDescriptor* bitmap) {
    return *reinterpret_cast<Source*>(bitmap);
}

int32_t FLTAPI prepare(BitmapDescriptor* bitmap, BitmapDescriptor** prepared, int32_t, uint32_t*,
                       void** rowBuffer, int32_t, uintptr_t, uintptr_t, PaletteBlock** palette) {
    Source& source = sourceOf(bitmap);
    *prepared = &source.prepared;
    *rowBuffer = source.rowBuffer.data();
    *palette = &source.palette;
    return RESULT_SUCCESS;
}

int32_t FLTAPI fetch(BitmapDescriptor* bitmap, BitmapDescriptor*, void* rowBuffer, int32_t rowIndex,
                     int32_t, uint32_t, uintptr_t, uintptr_t, PaletteBlock*) {
    const Bytes& row = sourceOf(bitmap).rows.at(static_cast<std::size_t>(rowIndex));
    if (!row.empty()) std::memcpy(rowBuffer, row.data(), row.size());
    return RESULT_SUCCESS;
}

int32_t FLTAPI release(BitmapDescriptor*, BitmapDescriptor**, uint32_t*, void**, PaletteBlock**) {
    return RESULT_SUCCESS;
}

int32_t FLTAPI collect(uintptr_t rows, BitmapDescriptor* bitmap, const uint8_t* row, uint32_t,
                       int32_t, int32_t, uintptr_t rowBytes) {
    (void)bitmap;
    reinterpret_cast<std::vector<Bytes>*>(rows)->emplace_back(row, row + rowBytes);
    return RESULT_SUCCESS;
}

// The view a file written from a bitmap of this view reads back with.
int32_t viewOnFile(int32_t sourceView) {
    switch (sourceView) {
        case VIEW_TOP_RIGHT: return VIEW_BOTTOM_RIGHT;
        case VIEW_BOTTOM_RIGHT: return VIEW_TOP_RIGHT;
        default: return VIEW_BOTTOM_LEFT;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const int32_t kDepths[] = {8, 16, 24, 32};
    static const int32_t kViews[] = {VIEW_TOP_LEFT, VIEW_TOP_RIGHT, VIEW_BOTTOM_RIGHT,
                                     VIEW_BOTTOM_LEFT};
    const int32_t depth = input.PickValueInArray(kDepths);
    const int32_t view = input.PickValueInArray(kViews);
    const bool runLength = input.ConsumeBool();
    const int32_t width = input.ConsumeIntegralInRange<int32_t>(0, 700);
    const int32_t height = input.ConsumeIntegralInRange<int32_t>(0, 6);
    const std::size_t pixelBytes = static_cast<std::size_t>(depth / 8);
    const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(width);

    // A few distinct pixel values, picked two bits at a time, make runs
    // likely; once the input is used up every pixel is the first value.
    Bytes values = input.ConsumeBytes<uint8_t>(4 * pixelBytes);
    values.resize(4 * pixelBytes, 0x5A);
    Source source;
    source.bitmap.Width = source.prepared.Width = width;
    source.bitmap.Height = source.prepared.Height = height;
    source.bitmap.BitsPerPixel = source.prepared.BitsPerPixel = depth;
    source.bitmap.ViewPerspective = source.prepared.ViewPerspective = view;
    source.rowBuffer.resize(rowBytes + 1);
    for (int32_t y = 0; y < height; ++y) {
        Bytes row;
        for (int32_t x = 0; x < width; ++x) {
            const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, 3);
            row.insert(row.end(), values.begin() + pick * pixelBytes,
                       values.begin() + (pick + 1) * pixelBytes);
        }
        source.rows.push_back(row);
    }

    const FilterModule& filter = FuzzedModule();
    MemoryHost host;
    SaveRequest save{};
    save.FileName = "roundtrip.tga";
    save.Bitmap = &source.bitmap;
    save.BitsPerPixel = depth;
    save.Format = runLength ? FORMAT_TGA_RLE : FORMAT_TGA;
    save.PrepareBitmap = prepare;
    save.ReleaseBitmap = release;
    save.FetchRow = fetch;
    save.HostContext = host.Context();
    const uint32_t blocksBefore = ImgBlocksOutstanding();
    Require(filter.Save(&save) == RESULT_SUCCESS);

    std::vector<Bytes> delivered;
    BitmapDescriptor target{};
    target.BitsPerPixel = depth;
    target.Width = width;
    LoadRequest load{};
    load.FileName = "roundtrip.tga";
    load.Bitmap = &target;
    load.RowCallback = collect;
    load.CallbackParam = reinterpret_cast<uintptr_t>(&delivered);
    load.UserData = rowBytes;
    load.BufferSize = 4096;
    load.RowCount = height;
    load.HostContext = host.Context();
    Require(filter.Load(&load) == RESULT_SUCCESS);
    ImgForgetPalette(&target);

    Require(target.ViewPerspective == viewOnFile(view));
    Require(delivered.size() == static_cast<std::size_t>(height));
    for (int32_t i = 0; i < height; ++i) {
        const int32_t fetched = view == VIEW_BOTTOM_LEFT ? i : height - 1 - i;
        Require(delivered[static_cast<std::size_t>(i)] ==
                source.rows[static_cast<std::size_t>(fetched)]);
    }
    Require(host.OpenHandles() == 0);
    Require(ImgBlocksOutstanding() == blocksBefore);
    return 0;
}
