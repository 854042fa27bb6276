/* A complete host of the TGA filter module in a page of C:
 *
 *   minimal_host MODULE IN.tga OUT.ppm OUT.tga
 *
 * describes IN.tga with fltInfo, loads it with fltLoad into an RGB picture
 * of its own (top row first), writes that picture as OUT.ppm, and saves it
 * again with fltSave as a 24-bit run-length OUT.tga. */
#include <stdlib.h>
#include <string.h>

#include "example_host.h"

/* ---- Loading: the module delivers rows, the host places them ---- */

typedef struct LoadTarget {
    PixelLayout layout;
    PaletteEntry palette[PALETTE_CAPACITY];
    RgbPicture picture;
} LoadTarget;

/* Called once per row, in the order the file stores them: row bytes at the
 * file's depth, pixels in stored order. rowNumber counts from 0 at the first
 * delivered row; rowCount is always 1. Anything but RESULT_SUCCESS ends the
 * load, and fltLoad returns that value. */
static int32_t FLTAPI receiveRow(uintptr_t callbackParam, BitmapDescriptor* bitmap,
                                 const uint8_t* row, uint32_t flags, int32_t rowNumber,
                                 int32_t rowCount, uintptr_t userData) {
    LoadTarget* target = (LoadTarget*)callbackParam;
    RgbPicture* picture = &target->picture;
    (void)rowCount;
    (void)userData;
    /* By the first row the module has set the bitmap's ViewPerspective and
     * handed an 8-bit file's palette to the kernel. */
    if ((flags & ROW_FIRST) != 0) TakeKernelPalette(&target->layout, bitmap, target->palette);
    if (rowNumber < 0 || rowNumber >= picture->height) return RESULT_FAILURE;
    StoredRowToRgb(&target->layout, target->palette, row,
                   picture->pixels + (size_t)DisplayRowOf(&target->layout, rowNumber) *
                                         (size_t)picture->width * 3);
    return RESULT_SUCCESS;
}

static int32_t loadPicture(const FilterEntries* module, ThreadContext* context, const char* path,
                           LoadTarget* target) {
    BitmapDescriptor bitmap;
    LoadRequest request;
    RgbPicture* picture = &target->picture;
    int32_t result = DescribeFile(module, context, path, &target->layout);
    if (result != RESULT_SUCCESS) return result;
    picture->width = target->layout.width;
    picture->height = target->layout.height;
    picture->pixels = malloc((size_t)picture->width * (size_t)picture->height * 3 + 1);
    if (picture->pixels == NULL) return RESULT_NO_MEMORY;

    /* The module reads the target bitmap's BitsPerPixel (1, 4, 8, 16, 24 or
     * 32) and Width to size its row buffer, and writes PaletteCount,
     * ViewPerspective and ColorOrder. Asking for the file's own depth is
     * the natural choice: rows arrive at that depth whatever is asked. */
    memset(&bitmap, 0, sizeof bitmap);
    bitmap.Width = picture->width;
    bitmap.Height = picture->height;
    bitmap.BitsPerPixel = target->layout.bitsPerPixel;

    memset(&request, 0, sizeof request);
    request.FileName = path; /* the module opens it through the context's routines */
    request.Bitmap = &bitmap;
    request.RowCallback = receiveRow;
    request.CallbackParam = (uintptr_t)target; /* first argument of every callback */
    request.UserData = 0;                      /* last argument of every callback */
    /* Read-ahead for uncompressed data, used as asked; run-length data is
     * always read 2 to 8 KiB at a time. */
    request.BufferSize = 64 * 1024;
    /* The whole picture. Run-length files deliver every row whatever is asked. */
    request.FirstRow = 0;
    request.RowCount = picture->height;
    request.HostContext = context;
    result = module->load(&request);
    if (result != RESULT_SUCCESS) fprintf(stderr, "%s: fltLoad gave %d\n", path, (int)result);
    return result;
}

/* ---- Saving: the module asks, the host prepares and hands over rows ---- */

typedef struct SaveSource {
    const RgbPicture* picture;
    BitmapDescriptor prepared;
} SaveSource;

/* Called once before the file is created. The host describes the rows it is
 * going to hand over (prepared bitmap: Width, Height, BitsPerPixel and
 * ViewPerspective are read), gives a row buffer of at least Width *
 * BitsPerPixel / 8 bytes and, for 8-bit output, a palette block of 256
 * entries. A result below 1 ends the save with that result. */
static int32_t FLTAPI prepareBitmap(BitmapDescriptor* source, BitmapDescriptor** prepared,
                                    int32_t bitsPerPixel, uint32_t* flags, void** rowBuffer,
                                    int32_t one, uintptr_t convertParam1, uintptr_t convertParam2,
                                    PaletteBlock** palette) {
    SaveSource* save = (SaveSource*)convertParam1;
    (void)flags;
    (void)one;
    (void)convertParam2;
    (void)palette; /* no palette: this host saves at 24 bits only */
    if (bitsPerPixel != 24) return RESULT_BAD_BITS_PER_PIXEL;
    save->prepared = *source;
    save->prepared.BitsPerPixel = 24;
    *prepared = &save->prepared;
    *rowBuffer = malloc((size_t)source->Width * 3 + 1);
    return *rowBuffer != NULL ? RESULT_SUCCESS : RESULT_NO_MEMORY;
}

/* Fills the row buffer with source row rowIndex, numbered as the source
 * bitmap stores its rows in its own view: this picture is VIEW_TOP_LEFT,
 * so row 0 is the top row. The module asks for rows from Height - 1 down to
 * 0 here (from 0 up for a VIEW_BOTTOM_LEFT source) and writes a bottom-left
 * file. Pixels at 24 bits are blue, green, red. */
static int32_t FLTAPI fetchRow(BitmapDescriptor* source, BitmapDescriptor* prepared,
                               void* rowBuffer, int32_t rowIndex, int32_t rowCount, uint32_t flags,
                               uintptr_t convertParam1, uintptr_t convertParam2,
                               PaletteBlock* palette) {
    const SaveSource* save = (const SaveSource*)convertParam1;
    const uint8_t* rgb;
    uint8_t* bgr = rowBuffer;
    int32_t x;
    (void)source;
    (void)rowCount;
    (void)flags;
    (void)convertParam2;
    (void)palette;
    if (rowIndex < 0 || rowIndex >= prepared->Height) return RESULT_FAILURE;
    rgb = save->picture->pixels + (size_t)rowIndex * (size_t)prepared->Width * 3;
    for (x = 0; x < prepared->Width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = rgb[2];
        bgr[1] = rgb[1];
        bgr[2] = rgb[0];
    }
    return RESULT_SUCCESS;
}

/* Called exactly once on every way out of a save that called PrepareBitmap,
 * after the file is closed, also when PrepareBitmap failed. */
static int32_t FLTAPI releaseBitmap(BitmapDescriptor* source, BitmapDescriptor** prepared,
                                    uint32_t* flags, void** rowBuffer, PaletteBlock** palette) {
    (void)source;
    (void)flags;
    (void)palette;
    free(*rowBuffer);
    *rowBuffer = NULL;
    *prepared = NULL;
    return RESULT_SUCCESS;
}

static int32_t savePicture(const FilterEntries* module, ThreadContext* context,
                           const RgbPicture* picture, const char* path) {
    BitmapDescriptor source;
    SaveSource save;
    SaveRequest request;
    int32_t result;
    memset(&source, 0, sizeof source);
    source.Width = picture->width;
    source.Height = picture->height;
    source.BitsPerPixel = 24;
    source.ViewPerspective = VIEW_TOP_LEFT; /* decides the order FetchRow is asked in */
    memset(&save, 0, sizeof save);
    save.picture = picture;

    memset(&request, 0, sizeof request);
    request.FileName = path;
    request.Bitmap = &source;
    request.BitsPerPixel = 24;       /* 8, 16, 24 or 32 */
    request.Format = FORMAT_TGA_RLE; /* FORMAT_TGA for uncompressed rows */
    request.Flags = 0;               /* the module adds SAVE_FLAG_ABOVE_8BIT above 8 bits */
    request.ConvertParam1 = (uintptr_t)&save; /* handed to PrepareBitmap and FetchRow */
    request.PrepareBitmap = prepareBitmap;
    request.ReleaseBitmap = releaseBitmap;
    request.FetchRow = fetchRow;
    request.HostContext = context;
    result = module->save(&request);
    if (result != RESULT_SUCCESS) fprintf(stderr, "%s: fltSave gave %d\n", path, (int)result);
    return result;
}

int main(int argc, char** argv) {
    FilterEntries module;
    ThreadContext context;
    LoadTarget target;
    int ok;
    if (argc != 5) {
        fprintf(stderr, "usage: minimal_host MODULE IN.tga OUT.ppm OUT.tga\n");
        return 2;
    }
    if (!LoadFilterModule(argv[1], &module)) return 1;
    InitHostContext(&context);
    memset(&target, 0, sizeof target);
    ok = loadPicture(&module, &context, argv[2], &target) == RESULT_SUCCESS &&
         WritePpm(argv[3], &target.picture) &&
         savePicture(&module, &context, &target.picture, argv[4]) == RESULT_SUCCESS;
    free(target.picture.pixels);
    UnloadFilterModule(&module);
    return ok ? 0 : 1;
}
