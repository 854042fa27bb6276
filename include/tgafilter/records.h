/* Boundary records of the TGA filter module.
 *
 * Everything that crosses between the host and the module is declared here:
 * the request records, the host's context record, the host functions the
 * module calls back, the constants and the result codes. The header compiles
 * as C and as C++ so that a host written in either can include it.
 *
 * Fields named ReservedN stand where the host's records carry fields that the
 * module neither reads nor writes; they keep the named fields in their order.
 */
#ifndef TGAFILTER_RECORDS_H
#define TGAFILTER_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention of entry points, host functions and kernel services:
 * the called function removes its arguments on 32-bit Windows. */
#if defined(_WIN32)
#define FLTAPI __stdcall
#else
#define FLTAPI
#endif

/* ---- Result codes: every value that leaves an entry point. ---- */
#define RESULT_SUCCESS 1
#define RESULT_FAILURE 0
#define RESULT_NO_MEMORY (-1)
#define RESULT_WRITE_FAILED (-5)
#define RESULT_READ_FAILED (-7)
#define RESULT_NO_FILE_NAME (-8)
#define RESULT_BAD_FORMAT (-9)
#define RESULT_OPEN_FAILED (-10)
#define RESULT_BAD_PARAMETER (-13)
#define RESULT_CREATE_FAILED (-14)
#define RESULT_BAD_BITS_PER_PIXEL (-27)

/* ---- File-format codes. ---- */
#define FORMAT_TGA 4
#define FORMAT_TGA_RLE 262

/* ---- Orientation of stored rows. ---- */
#define VIEW_TOP_LEFT 1     /* first stored row is the top row; rows run left to right */
#define VIEW_TOP_RIGHT 2    /* first stored row is the top row; rows run right to left */
#define VIEW_BOTTOM_RIGHT 3 /* first stored row is the bottom row; rows run right to left */
#define VIEW_BOTTOM_LEFT 4  /* first stored row is the bottom row; rows run left to right */

/* ---- Colour order of FileInfo and BitmapDescriptor. ---- */
#define COLOR_ORDER_MAPPED 0   /* colour-mapped pixels of at most 8 bits */
#define COLOR_ORDER_UNMAPPED 1 /* every other file */

/* ---- Flag words. ---- */
#define INFO_FLAG_16BIT 0x0800u      /* FileInfo.Flags: the file has 16 bits per pixel */
#define SAVE_FLAG_ABOVE_8BIT 0x1000u /* SaveRequest.Flags: output above 8 bits per pixel */

#define ROW_BASE 0x03u         /* two bits on every delivered row; their meaning is the host's */
#define ROW_FIRST 0x04u        /* first row of the delivered range */
#define ROW_LAST 0x08u         /* last row of the delivered range */
#define ROW_UNCOMPRESSED 0x20u /* the file's pixel data is not run-length encoded */

/* ---- Open and permission flags, in the Windows run-time numbering. ---- */
#define OPEN_READ_ONLY 0x0000
#define OPEN_WRITE_ONLY 0x0001
#define OPEN_READ_WRITE 0x0002
#define OPEN_APPEND 0x0008
#define OPEN_CREATE 0x0100
#define OPEN_TRUNCATE 0x0200
#define OPEN_EXCLUSIVE 0x0400
#define OPEN_ACCESS_MASK 0x0003
#define PERMIT_READ 0x0100
#define PERMIT_WRITE 0x0080

#define SEEK_FROM_START 0
#define SEEK_FROM_CURRENT 1
#define SEEK_FROM_END 2 /* for a host's own use; the module never seeks from the end */

/* ---- The host's I/O routines; `user` is the value the context record holds for each. ---- */
typedef int32_t(FLTAPI* IoOpenRoutine)(const char* name, int32_t openFlags, int32_t permissionFlags,
                                       uintptr_t user);
typedef int32_t(FLTAPI* IoReadRoutine)(int32_t handle, void* buffer, uint32_t count,
                                       uintptr_t user);
typedef int32_t(FLTAPI* IoWriteRoutine)(int32_t handle, const void* buffer, uint32_t count,
                                        uintptr_t user);
typedef int32_t(FLTAPI* IoSeekRoutine)(int32_t handle, int32_t offset, int32_t origin,
                                       uintptr_t user);
typedef int32_t(FLTAPI* IoCloseRoutine)(int32_t handle, uintptr_t user);

typedef struct IoRoutines {
    IoOpenRoutine Open;
    IoReadRoutine Read;
    IoWriteRoutine Write;
    IoSeekRoutine Seek;
    IoCloseRoutine Close;
    uintptr_t OpenUser;
    uintptr_t ReadUser;
    uintptr_t WriteUser;
    uintptr_t SeekUser;
    uintptr_t CloseUser;
} IoRoutines;

#define TEMP_DIRECTORY_CAPACITY 260
#define HOST_SETTING_WORDS 4
#define MODULE_SETTING_WORDS 5

/* The host's context record and the module's per-thread copy share this layout.
 * A host fills Io, HostSettings and KernelToken and passes the record as
 * HostContext in every request; the module copies them into its own copy. */
typedef struct ThreadContext {
    uint32_t Reserved0;
    IoRoutines Io;
    int32_t HostSettings[HOST_SETTING_WORDS];     /* copied on every request */
    int32_t ModuleSettings[MODULE_SETTING_WORDS]; /* set when the copy is made */
    char TempDirectory[TEMP_DIRECTORY_CAPACITY];
    uint32_t Reserved1[12];
    uint32_t KernelToken;
} ThreadContext;

/* ---- Bitmaps and palettes. ---- */
typedef struct PaletteEntry {
    uint8_t Blue;
    uint8_t Green;
    uint8_t Red;
    uint8_t Reserved;
} PaletteEntry;

#define PALETTE_CAPACITY 256

typedef struct PaletteBlock {
    uint8_t Reserved[8];
    PaletteEntry Entries[PALETTE_CAPACITY];
} PaletteBlock;

/* The host's description of a bitmap. The module never touches pixel memory;
 * a host keeps its own data around the descriptor. */
typedef struct BitmapDescriptor {
    uint32_t Reserved0[2];
    int32_t Width;
    int32_t Height;
    int32_t BitsPerPixel;
    uint32_t Reserved1;
    int32_t PaletteCount;
    uint32_t Reserved2;
    int32_t ViewPerspective;
    int32_t ColorOrder;
    uint32_t Reserved3[2];
} BitmapDescriptor;

/* ---- Information query. ---- */
#define COMPRESSION_NAME_CAPACITY 32

typedef struct FileInfo {
    uint32_t Reserved0;
    int32_t Format;
    uint32_t Reserved1;
    int32_t Width;
    int32_t Height;
    int32_t BitsPerPixel;
    uint32_t Reserved2;
    uint32_t ImageSize; /* rows rounded up to a multiple of 4 bytes, times Height */
    char Compression[COMPRESSION_NAME_CAPACITY];
    int32_t ViewPerspective;
    int32_t ColorOrder;
    uint32_t Reserved3[2];
    uint32_t Flags;
} FileInfo;

typedef struct InfoRequest {
    uint32_t Reserved0;
    int32_t FileHandle; /* opened by the host through its I/O routines; never closed here */
    FileInfo* Info;
    uint32_t Reserved1;
    ThreadContext* HostContext;
} InfoRequest;

/* ---- Loading. ---- */

/* Receives one row as the file stores it (file depth, stored pixel order).
 * rowNumber counts from 0 at the first delivered row; rowCount is always 1.
 * Any result but RESULT_SUCCESS ends the load with that result. */
typedef int32_t(FLTAPI* RowCallbackRoutine)(uintptr_t callbackParam, BitmapDescriptor* bitmap,
                                            const uint8_t* row, uint32_t flags, int32_t rowNumber,
                                            int32_t rowCount, uintptr_t userData);

typedef struct LoadRequest {
    const char* FileName;
    BitmapDescriptor* Bitmap;
    uint32_t Reserved0;
    RowCallbackRoutine RowCallback;
    uintptr_t UserData;
    uint32_t Reserved1;
    uint32_t BufferSize; /* requested read-buffer size */
    uint32_t Reserved2;
    int32_t FirstRow; /* row range: honoured for uncompressed files only */
    uint32_t Reserved3;
    int32_t RowCount;
    uint32_t Reserved4;
    uintptr_t CallbackParam;
    uint32_t Reserved5;
    ThreadContext* HostContext; /* may be null */
} LoadRequest;

/* ---- Saving. ---- */

/* Prepares the rows to be written at bitsPerPixel. Stores the prepared bitmap,
 * a row buffer of at least Width * BitsPerPixel / 8 bytes and, for 8-bit
 * output, a palette block of 256 entries. rowsPerFetch is always 1, the rows
 * each FetchRow asks for. A result below 1 ends the save. */
typedef int32_t(FLTAPI* PrepareBitmapRoutine)(BitmapDescriptor* source, BitmapDescriptor** prepared,
                                              int32_t bitsPerPixel, uint32_t* flags,
                                              void** rowBuffer, int32_t rowsPerFetch,
                                              uintptr_t convertParam1, uintptr_t convertParam2,
                                              PaletteBlock** palette);

/* Called once on every way out of a save that called PrepareBitmap. */
typedef int32_t(FLTAPI* ReleaseBitmapRoutine)(BitmapDescriptor* source, BitmapDescriptor** prepared,
                                              uint32_t* flags, void** rowBuffer,
                                              PaletteBlock** palette);

/* Fills rowBuffer with one row in the prepared format. rowIndex numbers the
 * rows as the source bitmap stores them in its own view: row 0 is its first
 * stored row. The save asks for every row once, from 0 upwards when the
 * source view is VIEW_BOTTOM_LEFT and from Height - 1 downwards for any other,
 * and writes the file's origin bits so that the saved bitmap reads back the
 * way it looks.
 * Any result but RESULT_SUCCESS ends the save with that result. */
typedef int32_t(FLTAPI* FetchRowRoutine)(BitmapDescriptor* source, BitmapDescriptor* prepared,
                                         void* rowBuffer, int32_t rowIndex, int32_t rowCount,
                                         uint32_t flags, uintptr_t convertParam1,
                                         uintptr_t convertParam2, PaletteBlock* palette);

typedef struct SaveRequest {
    const char* FileName;
    BitmapDescriptor* Bitmap;
    int32_t BitsPerPixel; /* 8, 16, 24 or 32 */
    int32_t Format;       /* FORMAT_TGA_RLE asks for run-length output */
    uint32_t Flags;       /* in and out: stored back right after PrepareBitmap */
    uintptr_t ConvertParam1;
    uintptr_t ConvertParam2;
    uint32_t Reserved0;
    PrepareBitmapRoutine PrepareBitmap;
    ReleaseBitmapRoutine ReleaseBitmap;
    FetchRowRoutine FetchRow;
    uint32_t Reserved1;
    ThreadContext* HostContext; /* may be null */
} SaveRequest;

/* ---- Exported entry points. ---- */
int32_t FLTAPI fltInfo(InfoRequest* request);
int32_t FLTAPI fltLoad(LoadRequest* request);
int32_t FLTAPI fltSave(SaveRequest* request);

/* The 32-bit layout a real host relies on, checked where the compiler can:
 * in C++ and in C11 or later (a C99 host compiles the records unchecked). */
#if defined(__cplusplus)
#define TGAFILTER_STATIC_ASSERT static_assert
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define TGAFILTER_STATIC_ASSERT _Static_assert
#endif
#if defined(_WIN32) && !defined(_WIN64) && defined(TGAFILTER_STATIC_ASSERT)
TGAFILTER_STATIC_ASSERT(sizeof(IoRoutines) == 40, "IoRoutines layout");
TGAFILTER_STATIC_ASSERT(sizeof(ThreadContext) == 392, "ThreadContext layout");
TGAFILTER_STATIC_ASSERT(sizeof(PaletteBlock) == 1032, "PaletteBlock layout");
TGAFILTER_STATIC_ASSERT(sizeof(BitmapDescriptor) == 48, "BitmapDescriptor layout");
TGAFILTER_STATIC_ASSERT(sizeof(FileInfo) == 84, "FileInfo layout");
TGAFILTER_STATIC_ASSERT(sizeof(InfoRequest) == 20, "InfoRequest layout");
TGAFILTER_STATIC_ASSERT(sizeof(LoadRequest) == 60, "LoadRequest layout");
TGAFILTER_STATIC_ASSERT(sizeof(SaveRequest) == 52, "SaveRequest layout");
#endif
#undef TGAFILTER_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* TGAFILTER_RECORDS_H */
