/*
 * Builds a bitmap descriptor and a load request on the stack, passes them to the filter in one
 * call, and aborts on any result but success.
 */
#include "bench/filter_load.h"

#include <cstdio>
#include <cstdlib>

#include "bench/workload.h"

void LoadThroughFilter(ContentFiles& files, const char* name, const FilterLoad& load) {
    BitmapDescriptor bitmap{};
    bitmap.Width = load.width;
    bitmap.Height = load.height;
    bitmap.BitsPerPixel = load.bitsPerPixel;
    LoadRequest request{};
    request.FileName = name;
    request.Bitmap = &bitmap;
    request.RowCallback = load.callback;
    request.BufferSize = kHostReadBytes;
    request.RowCount = load.height;
    request.CallbackParam = load.callbackParam;
    // The file name is looked up through this context's routines, so the content must have been
    // Put under the same name beforehand.
    request.HostContext = files.Context();
    const int32_t result = Filter().Load(&request);
    if (result != RESULT_SUCCESS) {
        std::fprintf(stderr, "bench: fltLoad of %s gave %d\n", name, static_cast<int>(result));
        std::abort();
    }
}

int32_t FLTAPI IgnoreRow(uintptr_t, BitmapDescriptor*, const uint8_t*, uint32_t, int32_t, int32_t,
                         uintptr_t) {
    return RESULT_SUCCESS;
}
