// fltLoad of an in-memory file as the reference host asks for it, rows
// handed to a callback of the caller's choice.
#ifndef TGAFILTER_BENCH_FILTER_LOAD_H
#define TGAFILTER_BENCH_FILTER_LOAD_H

#include <cstdint>

#include <tgafilter/records.h>

#include "bench/content_files.h"

struct FilterLoad {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    RowCallbackRoutine callback;
    uintptr_t callbackParam = 0;
};

// Aborts unless the load succeeds.
void LoadThroughFilter(ContentFiles& files, const char* name, const FilterLoad& load);

// A row callback that takes the row and does nothing with it.
int32_t FLTAPI IgnoreRow(uintptr_t, BitmapDescriptor*, const uint8_t*, uint32_t, int32_t, int32_t,
                         uintptr_t);

#endif  // TGAFILTER_BENCH_FILTER_LOAD_H
