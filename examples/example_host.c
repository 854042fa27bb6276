#include "example_host.h"

#include <string.h>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/kernel.h>
#include <tgafilter/tga_format.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* ---- Loading the module ---- */

#ifdef _WIN32
/* Windows calls DllMain itself on LoadLibrary and FreeLibrary, and once per
 * thread. A host finds the entry points by ordinal (100, 101, 102), as its
 * module tables list them; the names are there too and give the same
 * addresses. imgkernel.dll, which the module imports from, is already in
 * the process: this program links it. */
static int findEntries(HMODULE library, FilterEntries* entries) {
    FARPROC info = GetProcAddress(library, MAKEINTRESOURCEA(100));
    FARPROC load = GetProcAddress(library, MAKEINTRESOURCEA(101));
    FARPROC save = GetProcAddress(library, MAKEINTRESOURCEA(102));
    if (info == NULL || load == NULL || save == NULL) return 0;
    if (info != GetProcAddress(library, "fltInfo") || load != GetProcAddress(library, "fltLoad") ||
        save != GetProcAddress(library, "fltSave")) {
        return 0;
    }
    entries->info = (InfoEntryPoint)info;
    entries->load = (LoadEntryPoint)load;
    entries->save = (SaveEntryPoint)save;
    return 1;
}

int LoadFilterModule(const char* path, FilterEntries* entries) {
    HMODULE library = LoadLibraryA(path);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s (error %lu)\n", path, (unsigned long)GetLastError());
        return 0;
    }
    if (!findEntries(library, entries)) {
        fprintf(stderr, "%s lacks the entry points at ordinals 100 to 102\n", path);
        FreeLibrary(library);
        return 0;
    }
    entries->library = library;
    return 1;
}

void UnloadFilterModule(FilterEntries* entries) {
    FreeLibrary((HMODULE)entries->library);
}
#else
/* The POSIX build delivers the module's attach and detach notifications
 * itself (on dlopen, dlclose and thread exit); the host calls no DllMain.
 * The module is linked against libimgkernel.so and finds it through its
 * run path. Symbols come as object pointers; copying the bytes is the way
 * ISO C allows to make a function pointer of one. */
static int findEntry(void* library, const char* name, void* entry, size_t size) {
    void* symbol = dlsym(library, name);
    if (symbol == NULL) return 0;
    memcpy(entry, &symbol, size);
    return 1;
}

int LoadFilterModule(const char* path, FilterEntries* entries) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 0;
    }
    if (!findEntry(library, "fltInfo", &entries->info, sizeof entries->info) ||
        !findEntry(library, "fltLoad", &entries->load, sizeof entries->load) ||
        !findEntry(library, "fltSave", &entries->save, sizeof entries->save)) {
        fprintf(stderr, "%s lacks fltInfo, fltLoad or fltSave\n", path);
        dlclose(library);
        return 0;
    }
    entries->library = library;
    return 1;
}

void UnloadFilterModule(FilterEntries* entries) {
    dlclose(entries->library);
}
#endif

/* ---- The host's file routines ---- */

/* Handles are indices into this table. Each routine gets the table through
 * its `user` value, so the routines keep no state of their own; a host with
 * several threads gives each its own table (or locks it). */
#define HOST_FILE_SLOTS 16

typedef struct FileTable {
    FILE* files[HOST_FILE_SLOTS];
} FileTable;

static FileTable hostFiles;

static FILE* fileOf(int32_t handle, uintptr_t user) {
    FileTable* table = (FileTable*)user;
    if (handle < 0 || handle >= HOST_FILE_SLOTS) return NULL;
    return table->files[handle];
}

/* Open flags come in the Windows run-time numbering. The module opens for
 * reading with OPEN_READ_ONLY, and creates a file to save with
 * OPEN_READ_WRITE | OPEN_CREATE: that must cut an existing file to nothing,
 * or a shorter picture saved over a longer one keeps the old tail. Files are
 * always binary: a text mode would rewrite pixel bytes. */
static int32_t FLTAPI openRoutine(const char* name, int32_t openFlags, int32_t permissionFlags,
                                  uintptr_t user) {
    FileTable* table = (FileTable*)user;
    const char* mode;
    int32_t slot;
    (void)permissionFlags; /* stdio gives new files the process's default permissions */
    if (name == NULL) return -1;
    if ((openFlags & OPEN_ACCESS_MASK) == OPEN_READ_ONLY) {
        mode = "rb";
    } else {
        mode = (openFlags & OPEN_CREATE) != 0 ? "w+b" : "r+b";
    }
    for (slot = 0; slot < HOST_FILE_SLOTS; ++slot) {
        if (table->files[slot] == NULL) {
            table->files[slot] = fopen(name, mode);
            return table->files[slot] != NULL ? slot : -1;
        }
    }
    return -1;
}

/* Read and write give the number of bytes moved; the module treats any
 * other count than the one it asked for as the end of the data or a
 * failure, so a routine need not retry. */
static int32_t FLTAPI readRoutine(int32_t handle, void* buffer, uint32_t count, uintptr_t user) {
    FILE* file = fileOf(handle, user);
    return file != NULL ? (int32_t)fread(buffer, 1, count, file) : -1;
}

static int32_t FLTAPI writeRoutine(int32_t handle, const void* buffer, uint32_t count,
                                   uintptr_t user) {
    FILE* file = fileOf(handle, user);
    return file != NULL ? (int32_t)fwrite(buffer, 1, count, file) : -1;
}

/* Origins 0 (from the start) and 1 (from here); the module never seeks from
 * the end and does not look at the result. This gives the new position. */
static int32_t FLTAPI seekRoutine(int32_t handle, int32_t offset, int32_t origin, uintptr_t user) {
    FILE* file = fileOf(handle, user);
    if (file == NULL || fseek(file, offset, origin == SEEK_FROM_START ? SEEK_SET : SEEK_CUR) != 0) {
        return -1;
    }
    return (int32_t)ftell(file);
}

static int32_t FLTAPI closeRoutine(int32_t handle, uintptr_t user) {
    FILE* file = fileOf(handle, user);
    if (file == NULL) return -1;
    ((FileTable*)user)->files[handle] = NULL;
    return fclose(file) == 0 ? 0 : -1;
}

void InitHostContext(ThreadContext* context) {
    const uintptr_t table = (uintptr_t)&hostFiles;
    /* Everything else stays 0: the module copies only the routines, their
     * `user` values (OpenUser ... CloseUser), HostSettings and KernelToken from this record. */
    memset(context, 0, sizeof *context);
    context->Io.Open = openRoutine;
    context->Io.Read = readRoutine;
    context->Io.Write = writeRoutine;
    context->Io.Seek = seekRoutine;
    context->Io.Close = closeRoutine;
    context->Io.OpenUser = table;
    context->Io.ReadUser = table;
    context->Io.WriteUser = table;
    context->Io.SeekUser = table;
    context->Io.CloseUser = table;
    /* The module hands this token back to the kernel at the start of every
     * request; a host takes it from the kernel it runs with. */
    context->KernelToken = ImgGetStateToken();
}

int32_t HostOpenForReading(const ThreadContext* context, const char* path) {
    return context->Io.Open(path, OPEN_READ_ONLY, PERMIT_READ, context->Io.OpenUser);
}

void HostClose(const ThreadContext* context, int32_t handle) {
    context->Io.Close(handle, context->Io.CloseUser);
}

/* ---- What a file holds ---- */

/* fltInfo reads the header of a file the host has opened and leaves the file
 * open. It does not say whether 8 or 16 bits are grey or colour, nor whether
 * a 32-bit file declares its fourth byte as alpha: those come from the
 * header, which the host reads itself. */
int32_t DescribeFile(const FilterEntries* module, ThreadContext* context, const char* path,
                     PixelLayout* layout) {
    InfoRequest request;
    FileInfo info;
    uint8_t header[TGA_HEADER_BYTES];
    TgaHeader fields;
    int32_t result;
    const int32_t file = HostOpenForReading(context, path);
    if (file == -1) {
        fprintf(stderr, "%s: cannot open\n", path);
        return RESULT_OPEN_FAILED;
    }
    memset(&request, 0, sizeof request);
    memset(&info, 0, sizeof info);
    request.FileHandle = file;
    request.Info = &info;
    request.HostContext = context;
    result = module->info(&request);
    if (result == RESULT_SUCCESS &&
        (context->Io.Seek(file, 0, SEEK_FROM_START, context->Io.SeekUser) != 0 ||
         context->Io.Read(file, header, TGA_HEADER_BYTES, context->Io.ReadUser) !=
             TGA_HEADER_BYTES)) {
        result = RESULT_READ_FAILED;
    }
    HostClose(context, file);
    if (result != RESULT_SUCCESS) {
        fprintf(stderr, "%s: fltInfo refused it (%d)\n", path, (int)result);
        return result;
    }
    layout->width = info.Width;
    layout->height = info.Height;
    layout->bitsPerPixel = info.BitsPerPixel;
    layout->view = info.ViewPerspective;
    layout->runLength = info.Format == FORMAT_TGA_RLE;
    fields = TgaParseHeader(header);
    layout->grey = TgaIsGreyType(fields.ImageType);
    layout->attributeBits = fields.ImageDescriptor & TGA_DESCRIPTOR_ATTRIBUTE_BITS;
    layout->fiveBitMap = TgaIsColorMappedType(fields.ImageType) &&
                         TgaColorMapChannelBits(fields.ColorMapEntrySize) == 5;
    return RESULT_SUCCESS;
}

/* ---- From delivered rows to a picture ---- */

int32_t DisplayRowOf(const PixelLayout* layout, int32_t storedRow) {
    return TgaPictureRowOf(storedRow, layout->height, layout->view);
}

/* 5-bit channel to 8 bits, rounded down as most readers do: 31 becomes 255. */
static uint8_t expandFiveBits(uint32_t channel) {
    return (uint8_t)(channel * 255 / 31);
}

/* The kernel's palette service is where a load leaves the palette of an 8-bit
 * file: the colour map, or a grey ramp for grey and 8-bit true-colour files.
 * A real kernel keeps it with the bitmap; the stand-in kernel hands it back
 * through ImgLastPalette. */
void TakeKernelPalette(const PixelLayout* layout, const BitmapDescriptor* bitmap,
                       PaletteEntry* palette) {
    int i;
    memset(palette, 0, PALETTE_CAPACITY * sizeof *palette);
    ImgLastPalette(bitmap, palette);
    if (!layout->fiveBitMap) return;
    for (i = 0; i < PALETTE_CAPACITY; ++i) {
        palette[i].Blue = expandFiveBits(palette[i].Blue >> 3);
        palette[i].Green = expandFiveBits(palette[i].Green >> 3);
        palette[i].Red = expandFiveBits(palette[i].Red >> 3);
    }
}

/* Pixel bytes as the file stores them: an 8-bit index into the palette; 16
 * bits little-endian 5-5-5 colour (bit 15 is no alpha), or for grey files a
 * grey byte and an alpha byte; 24 and 32 bits blue, green, red (and alpha). */
static void pixelToRgb(const PixelLayout* layout, const PaletteEntry* palette, const uint8_t* pixel,
                       uint8_t* rgb) {
    switch (layout->bitsPerPixel) {
        case 8:
            rgb[0] = palette[pixel[0]].Red;
            rgb[1] = palette[pixel[0]].Green;
            rgb[2] = palette[pixel[0]].Blue;
            break;
        case 16:
            if (layout->grey) {
                rgb[0] = rgb[1] = rgb[2] = pixel[0];
            } else {
                const uint32_t value = pixel[0] | (uint32_t)pixel[1] << 8;
                rgb[0] = expandFiveBits(value >> 10 & 31);
                rgb[1] = expandFiveBits(value >> 5 & 31);
                rgb[2] = expandFiveBits(value & 31);
            }
            break;
        default: /* 24 and 32 */
            rgb[0] = pixel[2];
            rgb[1] = pixel[1];
            rgb[2] = pixel[0];
            break;
    }
}

void StoredRowToRgb(const PixelLayout* layout, const PaletteEntry* palette, const uint8_t* row,
                    uint8_t* rgb) {
    const int32_t pixelBytes = layout->bitsPerPixel / 8;
    const int mirrored = TgaViewIsRightToLeft(layout->view);
    int32_t x;
    for (x = 0; x < layout->width; ++x) {
        const int32_t shownAt = mirrored ? layout->width - 1 - x : x;
        pixelToRgb(layout, palette, row + x * pixelBytes, rgb + shownAt * 3);
    }
}

int WritePpmHeader(FILE* file, int32_t width, int32_t height) {
    return fprintf(file, "P6\n%ld %ld\n255\n", (long)width, (long)height) > 0;
}

int WritePpm(const char* path, const RgbPicture* picture) {
    const size_t bytes = (size_t)picture->width * (size_t)picture->height * 3;
    FILE* file = fopen(path, "wb");
    int written;
    if (file == NULL) return 0;
    written = WritePpmHeader(file, picture->width, picture->height) &&
              fwrite(picture->pixels, 1, bytes, file) == bytes;
    return fclose(file) == 0 && written;
}
