/* Reads a large uncompressed TGA file a band of rows at a time, holding one
 * band in memory, and writes the picture as a PPM file from the top down:
 *
 *   band_reader MODULE IN.tga OUT.ppm ROWS_PER_BAND
 *
 * fltLoad's FirstRow and RowCount select a band of an uncompressed file; a
 * run-length file always delivers every row, so it is refused here. */
#include <stdlib.h>
#include <string.h>

#include <tgafilter/tga_format.h>

#include "example_host.h"

typedef struct Band {
    PixelLayout layout;
    PaletteEntry palette[PALETTE_CAPACITY];
    int32_t firstStoredRow; /* stored row of the band's row number 0 */
    int32_t top;            /* picture row shown by the band's first line */
    int32_t rows;
    uint8_t* pixels; /* rows x width RGB pixels, top line first */
} Band;

/* The FirstRow that selects picture rows top to top + rows - 1, and the
 * stored row the band then starts at, by the band rule in tga_format.h: the
 * module counts a bottom-left file's bands from the end of its stored rows,
 * which is from the top of the picture, and every other file's from the
 * start of its stored rows. */
static int32_t firstRowFor(const PixelLayout* layout, int32_t top, int32_t rows,
                           int32_t* firstStoredRow) {
    const int32_t view = layout->view;
    *firstStoredRow = (int32_t)TgaStoredStartOfPictureRows(view, layout->height, top, rows);
    return TgaBandFirstRowOf(view, layout->height, top, rows);
}

static int32_t FLTAPI receiveBandRow(uintptr_t callbackParam, BitmapDescriptor* bitmap,
                                     const uint8_t* row, uint32_t flags, int32_t rowNumber,
                                     int32_t rowCount, uintptr_t userData) {
    Band* band = (Band*)callbackParam;
    const int32_t line = DisplayRowOf(&band->layout, band->firstStoredRow + rowNumber) - band->top;
    (void)rowCount;
    (void)userData;
    if ((flags & ROW_FIRST) != 0) TakeKernelPalette(&band->layout, bitmap, band->palette);
    if (line < 0 || line >= band->rows) return RESULT_FAILURE;
    StoredRowToRgb(&band->layout, band->palette, row,
                   band->pixels + (size_t)line * (size_t)band->layout.width * 3);
    return RESULT_SUCCESS;
}

static int32_t loadBand(const FilterEntries* module, ThreadContext* context, const char* path,
                        Band* band) {
    BitmapDescriptor bitmap;
    LoadRequest request;
    memset(&bitmap, 0, sizeof bitmap);
    bitmap.Width = band->layout.width;
    bitmap.Height = band->layout.height;
    bitmap.BitsPerPixel = band->layout.bitsPerPixel;
    memset(&request, 0, sizeof request);
    request.FileName = path;
    request.Bitmap = &bitmap;
    request.RowCallback = receiveBandRow;
    request.CallbackParam = (uintptr_t)band;
    request.BufferSize = 64 * 1024;
    /* Rows outside the picture are refused with RESULT_BAD_PARAMETER. */
    request.FirstRow = firstRowFor(&band->layout, band->top, band->rows, &band->firstStoredRow);
    request.RowCount = band->rows;
    request.HostContext = context;
    return module->load(&request);
}

static int readInBands(const FilterEntries* module, ThreadContext* context, const char* path,
                       Band* band, int32_t rowsPerBand, FILE* out) {
    const size_t lineBytes = (size_t)band->layout.width * 3;
    int32_t bands = 0;
    for (band->top = 0; band->top < band->layout.height; band->top += band->rows, ++bands) {
        const int32_t left = band->layout.height - band->top;
        int32_t result;
        band->rows = left < rowsPerBand ? left : rowsPerBand;
        result = loadBand(module, context, path, band);
        if (result != RESULT_SUCCESS) {
            fprintf(stderr, "%s: fltLoad of rows %ld to %ld gave %d\n", path, (long)band->top,
                    (long)(band->top + band->rows - 1), (int)result);
            return 0;
        }
        if (fwrite(band->pixels, lineBytes, (size_t)band->rows, out) != (size_t)band->rows)
            return 0;
    }
    printf("%s: %ld rows in %ld bands of up to %ld rows, one band of %lu bytes held\n", path,
           (long)band->layout.height, (long)bands, (long)rowsPerBand,
           (unsigned long)(lineBytes * (size_t)rowsPerBand));
    return 1;
}

int main(int argc, char** argv) {
    FilterEntries module;
    ThreadContext context;
    Band band;
    FILE* out;
    int32_t rowsPerBand;
    int ok;
    if (argc != 5 || (rowsPerBand = atoi(argv[4])) <= 0) {
        fprintf(stderr, "usage: band_reader MODULE IN.tga OUT.ppm ROWS_PER_BAND\n");
        return 2;
    }
    if (!LoadFilterModule(argv[1], &module)) return 1;
    InitHostContext(&context);
    memset(&band, 0, sizeof band);
    ok = DescribeFile(&module, &context, argv[2], &band.layout) == RESULT_SUCCESS;
    if (ok && band.layout.runLength) {
        fprintf(stderr, "%s: run-length files are delivered whole, not in bands\n", argv[2]);
        ok = 0;
    }
    if (ok && rowsPerBand > band.layout.height) rowsPerBand = band.layout.height;
    if (ok) {
        band.pixels = malloc((size_t)band.layout.width * 3 * (size_t)rowsPerBand + 1);
        out = fopen(argv[3], "wb");
        ok = band.pixels != NULL && out != NULL &&
             WritePpmHeader(out, band.layout.width, band.layout.height) &&
             readInBands(&module, &context, argv[2], &band, rowsPerBand, out);
        if (out != NULL && fclose(out) != 0) ok = 0;
        free(band.pixels);
    }
    UnloadFilterModule(&module);
    return ok ? 0 : 1;
}
