/* What every host of the TGA filter module does, whatever it does with the
 * pixels: load the module, hand it file routines through a context record,
 * learn what a file holds, and turn the rows the module delivers into a
 * picture of its own. The two example programs beside this file build on it.
 *
 * Plain C99 on the module's public headers only, so that it reads the same
 * for a host written in C, C++ or anything that can call a C function. */
#ifndef TGAFILTER_EXAMPLE_HOST_H
#define TGAFILTER_EXAMPLE_HOST_H

#include <stdint.h>
#include <stdio.h>

#include <tgafilter/records.h>

/* ---- Loading the module ---- */

typedef int32_t(FLTAPI* InfoEntryPoint)(InfoRequest* request);
typedef int32_t(FLTAPI* LoadEntryPoint)(LoadRequest* request);
typedef int32_t(FLTAPI* SaveEntryPoint)(SaveRequest* request);

typedef struct FilterEntries {
    void* library; /* the platform's handle of the loaded module */
    InfoEntryPoint info;
    LoadEntryPoint load;
    SaveEntryPoint save;
} FilterEntries;

/* Loads the module at path and finds its three entry points. 1 on success;
 * 0 with a message on stderr otherwise. */
int LoadFilterModule(const char* path, FilterEntries* entries);
void UnloadFilterModule(FilterEntries* entries);

/* ---- The context record ---- */

/* Fills a context record with this host's own file routines (C stdio) and
 * the kernel's state token. The record is handed to every request. */
void InitHostContext(ThreadContext* context);

/* The host's own use of its routines: fltInfo works on a file the host has
 * opened. -1 when the file cannot be opened. */
int32_t HostOpenForReading(const ThreadContext* context, const char* path);
void HostClose(const ThreadContext* context, int32_t handle);

/* ---- What a file holds ---- */

/* How to read the pixels of a file: what fltInfo reports, and what only the
 * header says (fltInfo does not tell grey from colour). */
typedef struct PixelLayout {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   /* 8, 16, 24 or 32 */
    int32_t view;           /* a VIEW_ value: the order of the stored rows and pixels */
    int runLength;          /* the module delivers every row of a run-length file */
    int grey;               /* image type 3 or 11 */
    uint32_t attributeBits; /* bits 0-3 of the image descriptor */
    int fiveBitMap;         /* colour-map entries of 5 bits a channel (15 or 16 bits) */
} PixelLayout;

/* Describes the file at path. RESULT_SUCCESS, or the failing result with a
 * message on stderr. */
int32_t DescribeFile(const FilterEntries* module, ThreadContext* context, const char* path,
                     PixelLayout* layout);

/* ---- From delivered rows to a picture ---- */

/* An RGB picture, 3 bytes a pixel, top row first, each row left to right. */
typedef struct RgbPicture {
    int32_t width;
    int32_t height;
    uint8_t* pixels;
} RgbPicture;

/* The picture row (0 = top) that the stored row storedRow shows. Stored rows
 * count from the first one in the file. */
int32_t DisplayRowOf(const PixelLayout* layout, int32_t storedRow);

/* The palette the module handed the kernel for bitmap during a load, into
 * palette (256 entries, the rest 0). Valid from the first delivered row.
 * The module hands 5-bit map channels over as c x 8; they are scaled as
 * 5-5-5 pixels are, so that white is 255. */
void TakeKernelPalette(const PixelLayout* layout, const BitmapDescriptor* bitmap,
                       PaletteEntry* palette);

/* Converts one delivered row (file depth, stored pixel order) into RGB,
 * left to right. palette is used for 8-bit rows. */
void StoredRowToRgb(const PixelLayout* layout, const PaletteEntry* palette, const uint8_t* row,
                    uint8_t* rgb);

/* Binary PPM, which any viewer opens: the header, then rows of RGB bytes
 * from the top. 1 on success. */
int WritePpmHeader(FILE* file, int32_t width, int32_t height);
int WritePpm(const char* path, const RgbPicture* picture);

#endif /* TGAFILTER_EXAMPLE_HOST_H */
