#include "host/png/png_file.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/files/system_errors.h"
#include "host/picture/memory_account.h"
#include "host/picture/page_warmer.h"
#include "host/png/adam7_passes.h"
#include "host/png/inflated_png_stream.h"
#include "host/png/picture_limit.h"
#include "host/png/png_image_data.h"
#include "host/png/png_notes_libpng.h"

namespace tgahost {

namespace {

constexpr std::size_t kMessageCapacity = 200;
constexpr uint8_t kOpaque = 255;
constexpr std::size_t kInflateBlockBytes = 256 * 1024;
// No chunk larger than this is read into memory, whatever length it declares.
constexpr png_alloc_size_t kLargestChunkBytes = png_alloc_size_t{8} << 20;
// At most this many ancillary chunks of one kind (text, suggested palettes)
// are kept.
constexpr png_uint_32 kMostKeptChunks = 64;
// Rows read between two reports to the page warmer.
constexpr png_uint_32 kRowsPerBatch = 16;

// Where libpng's error handler leaves its message, and the result it stands
// for: the session's own unless a callback said better. libpng reports
// errors by a long jump out of its own frames, so the functions that call
// setjmp hold plain data only: the jump skips no destructor.
struct PngErrorText {
    char message[kMessageCapacity] = "";
    int32_t result = RESULT_FAILURE;
};

// The result a failure that follows stands for.
void failsAs(png_structp png, int32_t result) {
    static_cast<PngErrorText*>(png_get_error_ptr(png))->result = result;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* text = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(text->message, sizeof text->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (an odd colour profile, say) do not stop the picture.
void onWarning(png_structp, png_const_charp) {}

// libpng's heap blocks, counted in the host's memory account. Each carries
// its size in front of what libpng sees.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp takeBlock(png_structp png, png_alloc_size_t count) {
    auto* block = count > SIZE_MAX - kBlockHeader
                      ? nullptr
                      : static_cast<uint8_t*>(std::malloc(kBlockHeader + count));
    if (block == nullptr) {
        failsAs(png, RESULT_NO_MEMORY);
        return nullptr;
    }
    std::memcpy(block, &count, sizeof count);
    AccountBytesTaken(count);
    return block + kBlockHeader;
}

void releaseBlock(png_structp, png_voidp bytes) {
    if (bytes == nullptr) return;
    uint8_t* block = static_cast<uint8_t*>(bytes) - kBlockHeader;
    png_alloc_size_t count = 0;
    std::memcpy(&count, block, sizeof count);
    AccountBytesReleased(count);
    std::free(block);
}

// libpng's read or write structure and its info structure, destroyed on
// every way out.
class PngSession {
public:
    explicit PngSession(bool writing) : writing_(writing) {
        text_.result = writing ? RESULT_WRITE_FAILED : RESULT_BAD_FORMAT;
        png_ = writing ? png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &text_, onError,
                                                   onWarning, nullptr, takeBlock, releaseBlock)
                       : png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &text_, onError, onWarning,
                                                  nullptr, takeBlock, releaseBlock);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngSession() {
        if (writing_) {
            png_destroy_write_struct(&png_, &info_);
        } else {
            png_destroy_read_struct(&png_, &info_, nullptr);
        }
    }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    // RESULT_NO_MEMORY when libpng could not even start.
    HostStatus Started() const {
        if (info_ == nullptr) return {RESULT_NO_MEMORY, kNoMemoryWords};
        return {};
    }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }
    // What libpng's last error said, and the result it stands for.
    HostStatus Failure() const { return {text_.result, text_.message}; }

private:
    bool writing_;
    PngErrorText text_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Bounds what a file's chunks can make libpng allocate: a few bytes of
// file may declare a 2 GiB text chunk. Chunks libpng itself has no use for
// here (text, suggested palettes, anything unknown) go to the host's hook,
// which takes the notes of text chunks (png_notes_libpng.h) and keeps
// nothing, and none larger than kLargestChunkBytes is read; any other chunk
// declaring more, or a picture wider or taller than the host can hold, ends
// the read with libpng's one-line reason.
void limitChunkMemory(png_structp png, uint64_t maxPictureBytes, PngNotes* texts) {
    static const png_byte kUnusedChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0',
                                             'i', 'T', 'X', 't', '\0', 's', 'P', 'L', 'T', '\0'};
    ReadPngTextNotes(png, texts);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
                                sizeof kUnusedChunks / 5);
    png_set_chunk_malloc_max(png, kLargestChunkBytes);
    png_set_chunk_cache_max(png, kMostKeptChunks);
    const uint64_t mostPixels = std::min<uint64_t>(maxPictureBytes / kRgbaBytes, PNG_UINT_31_MAX);
    const auto side = static_cast<png_uint_32>(std::max<uint64_t>(mostPixels, 1));
    png_set_user_limits(png, side, side);
}

// The layout of the rows asked of libpng: RGBA, or as few bytes a pixel as
// the file's colours take (a tRNS chunk makes some pixels transparent).
std::size_t pixelBytesOf(png_structp png, png_infop info, bool packed) {
    if (!packed || png_get_valid(png, info, PNG_INFO_tRNS) != 0) return kRgbaBytes;
    switch (png_get_color_type(png, info)) {
        case PNG_COLOR_TYPE_GRAY: return kGreyBytes;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_PALETTE: return kRgbBytes;
        default: return kRgbaBytes;
    }
}

// What the header says of the rows to come.
struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t pixelBytes = kRgbaBytes;
};

// Reads the header and asks for 8-bit rows of the layout: palettes and tRNS
// expanded, 16-bit samples scaled (v / 257 rounded), and for RGBA grey
// spread to three channels and an opaque alpha added where there is none.
// No gamma transform is set, so samples keep their values.
bool readHeader(png_structp png, png_infop info, uint64_t maxPictureBytes, PngNotes* texts,
                bool packed, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    limitChunkMemory(png, maxPictureBytes, texts);
    // Image data comes inflated already, in stored blocks (see
    // inflated_png_stream.h), read in large pieces rather than libpng's 8 KiB
    // ones. zlib's copy of it is not checked again: the chunks' CRCs guard
    // every compressed byte, and inflating them gives the same rows every time.
    // Nor are the CRCs of critical chunks: the stream has checked the file's
    // and made those of the stored blocks itself.
    png_set_compression_buffer_size(png, kInflateBlockBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_DEFAULT);
    png_read_info(png, info);
    layout->pixelBytes = pixelBytesOf(png, info, packed);
    png_set_expand(png);
    png_set_scale_16(png);
    if (layout->pixelBytes == kRgbaBytes) {
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, kOpaque, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    return true;
}

// Rows are read a batch at a time and the warmer given the progress after each, so that
// it stays near the rows the data actually held.
bool readRows(png_structp png, png_infop info, png_bytepp rows, png_uint_32 height,
              PageWarmer* warmer) {
    if (setjmp(png_jmpbuf(png))) return false;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    for (png_uint_32 y = 0; y < height; y += kRowsPerBatch) {
        const png_uint_32 batch = std::min(kRowsPerBatch, height - y);
        png_read_rows(png, rows + y, nullptr, batch);
        warmer->Filled(rowBytes * (y + batch));
    }
    png_read_end(png, info);
    return true;
}

// An interlaced file's rows come pass by pass, each pass's rows as narrow as
// its pixels; they are stored one after the other (see adam7_passes.h).
// libpng copies a whole picture row's bytes whatever the pass, so each row
// lands in fullRow first.
bool readPasses(png_structp png, png_infop info, const PngLayout* layout, uint8_t* fullRow,
                uint8_t* passes, PageWarmer* warmer) {
    if (setjmp(png_jmpbuf(png))) return false;
    uint8_t* next = passes;
    for (int pass = 0; pass < kAdam7Passes; ++pass) {
        const std::size_t rowBytes =
            std::size_t{Adam7PassColumns(pass, layout->width)} * layout->pixelBytes;
        const png_uint_32 rows = Adam7PassRows(pass, layout->height);
        // libpng passes over a pass with no pixels.
        if (rowBytes == 0 || rows == 0) continue;
        for (png_uint_32 row = 0; row < rows; ++row, next += rowBytes) {
            png_read_row(png, fullRow, nullptr);
            std::memcpy(next, fullRow, rowBytes);
            if (row % kRowsPerBatch == 0) warmer->Filled(static_cast<std::size_t>(next - passes));
        }
    }
    png_read_end(png, info);
    return true;
}

// Reads the rows into picture, sized for them.
bool readPixels(const PngSession& reader, const PngLayout& layout, PackedPicture& picture) {
    png_structp png = reader.Png();
    png_infop info = reader.Info();
    if (png_get_rowbytes(png, info) != picture.RowBytes()) return false;
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        std::vector<png_bytep> rows(layout.height);
        for (png_uint_32 y = 0; y < layout.height; ++y) {
            rows[y] = picture.Row(static_cast<int32_t>(y));
        }
        PageWarmer warmer(picture.pixels.data(), picture.pixels.size());
        return readRows(png, info, rows.data(), layout.height, &warmer);
    }
    RgbaPixels passes(picture.pixels.size());
    std::vector<uint8_t> fullRow(picture.RowBytes());
    {
        PageWarmer passWarmer(passes.data(), passes.size());
        if (!readPasses(png, info, &layout, fullRow.data(), passes.data(), &passWarmer)) {
            return false;
        }
    }
    // The picture is touched only once every pass is there.
    PageWarmer warmer(picture.pixels.data(), picture.pixels.size());
    SpreadAdam7Passes(passes.data(), picture, warmer);
    return true;
}

HostStatus readPng(const PngSession& reader, bool packed, PackedPicture& picture,
                   uint64_t maxPictureBytes, PngNotes* notes) {
    picture = PackedPicture{};
    PngLayout layout;
    PngNotes texts;
    if (!readHeader(reader.Png(), reader.Info(), maxPictureBytes, &texts, packed, &layout)) {
        return reader.Failure();
    }
    if (layout.width > INT32_MAX || layout.height > INT32_MAX ||
        // Every row is written or the read fails, and a failure empties the picture.
        !ResizePackedPictureUnset(picture, static_cast<int32_t>(layout.width),
                                  static_cast<int32_t>(layout.height), layout.pixelBytes,
                                  maxPictureBytes)) {
        return PictureTooLarge(layout.width, layout.height, maxPictureBytes);
    }
    const HostStatus read = CatchNoMemory(
        [&] { return readPixels(reader, layout, picture) ? HostStatus{} : reader.Failure(); },
        "no memory to hold the interlaced passes");
    if (!read.Ok()) picture = PackedPicture{};
    if (read.Ok() && notes != nullptr) *notes = PngNotesOf(reader.Png(), reader.Info(), texts);
    return read;
}

constexpr const char* kEndsEarly = "the PNG data ends early";

// libpng's own stream reader says only "Read Error", for an early end as for
// a failing disk.
void readFromInflatedStream(png_structp png, png_bytep out, png_size_t count) {
    auto* stream = static_cast<InflatedPngStream*>(png_get_io_ptr(png));
    if (stream->Read(out, count)) return;
    const bool failed = *stream->Failure() != '\0';
    failsAs(png, failed ? stream->FailureResult() : RESULT_READ_FAILED);
    png_error(png, failed ? stream->Failure() : kEndsEarly);
}

HostStatus readPngFrom(PngFileReader fileReader, bool packed, PackedPicture& picture,
                       uint64_t maxPictureBytes, PngNotes* notes) {
    return CatchNoMemory([&] {
        PngSession reader(false);
        const HostStatus started = reader.Started();
        if (!started.Ok()) return started;
        InflatedPngStream stream(std::move(fileReader));
        png_set_read_fn(reader.Png(), &stream, readFromInflatedStream);
        return readPng(reader, packed, picture, maxPictureBytes, notes);
    });
}

PngFileReader streamReader(std::FILE* stream) {
    return [stream](uint8_t* out, std::size_t count, std::string& why) {
        const std::size_t got = std::fread(out, 1, count, stream);
        if (got == 0 && std::ferror(stream)) why = SystemErrorWords(errno);
        return got;
    };
}

PngFileReader bytesReader(const uint8_t* bytes, std::size_t size) {
    return [next = bytes, left = size](uint8_t* out, std::size_t count, std::string&) mutable {
        const std::size_t got = std::min(count, left);
        std::memcpy(out, next, got);
        next += got;
        left -= got;
        return got;
    };
}

// An RGBA read, into image.
HostStatus readRgbaFrom(PngFileReader fileReader, RgbaImage& image, uint64_t maxPictureBytes,
                        PngNotes* notes) {
    PackedPicture picture;
    const HostStatus read =
        readPngFrom(std::move(fileReader), false, picture, maxPictureBytes, notes);
    image = RgbaImageOf(std::move(picture));
    return read;
}

// libpng's own stream writer says only "Write Error", for a full disk as
// for a file beyond the size limit.
// The words are copied out of their string first: png_error jumps past
// every destructor.
[[noreturn]] void failWithSystemReason(png_structp png) {
    char words[kMessageCapacity];
    std::snprintf(words, sizeof words, "%s", SystemErrorWords(errno).c_str());
    png_error(png, words);
}

void writeToStream(png_structp png, png_bytep bytes, png_size_t count) {
    auto* stream = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fwrite(bytes, 1, count, stream) != count) failWithSystemReason(png);
}

void flushStream(png_structp png) {
    auto* stream = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fflush(stream) != 0) failWithSystemReason(png);
}

// The smallest colour type that holds every pixel exactly.
int colorTypeFor(const RgbaImage& image) {
    bool grey = true, opaque = true;
    for (std::size_t i = 0; i < image.pixels.size() && (grey || opaque); i += kRgbaBytes) {
        const uint8_t* p = &image.pixels[i];
        grey = grey && p[0] == p[1] && p[1] == p[2];
        opaque = opaque && p[3] == kOpaque;
    }
    if (grey) return opaque ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_GRAY_ALPHA;
    return opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
}

PngChannels channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

bool writeHeader(png_structp png, png_infop info, const RgbaImage* image, int colorType,
                 const PngNotes* notes) {
    if (setjmp(png_jmpbuf(png))) return false;
    SetPngNotes(png, info, *notes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
                 static_cast<png_uint_32>(image->height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    return true;
}

// The image data, deflated beside libpng, goes out as one IDAT chunk a
// piece; IEND closes the file.
bool writeImageData(png_structp png, const std::vector<std::vector<uint8_t>>* pieces) {
    if (setjmp(png_jmpbuf(png))) return false;
    static constexpr png_byte kImageData[5] = "IDAT", kEnd[5] = "IEND";
    for (const std::vector<uint8_t>& piece : *pieces) {
        png_write_chunk(png, kImageData, piece.data(), piece.size());
    }
    png_write_chunk(png, kEnd, nullptr, 0);
    return true;
}

}  // namespace

HostStatus ReadPngStream(std::FILE* stream, RgbaImage& image, uint64_t maxPictureBytes,
                         PngNotes* notes) {
    return readRgbaFrom(streamReader(stream), image, maxPictureBytes, notes);
}

HostStatus ReadPngBytes(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                        uint64_t maxPictureBytes, PngNotes* notes) {
    return readRgbaFrom(bytesReader(bytes, size), image, maxPictureBytes, notes);
}

HostStatus ReadPngStream(std::FILE* stream, PackedPicture& picture, uint64_t maxPictureBytes,
                         PngNotes* notes) {
    return readPngFrom(streamReader(stream), true, picture, maxPictureBytes, notes);
}

HostStatus ReadPngBytes(const uint8_t* bytes, std::size_t size, PackedPicture& picture,
                        uint64_t maxPictureBytes, PngNotes* notes) {
    return readPngFrom(bytesReader(bytes, size), true, picture, maxPictureBytes, notes);
}

HostStatus WritePngStream(std::FILE* stream, const RgbaImage& image, const PngWriteOptions& options,
                          PngNotesLeftOut* leftOut) {
    // libpng writes every note.
    if (leftOut != nullptr) leftOut->clear();
    if (auto noPixels = NoPixelsFailure(image.width, image.height)) return *noPixels;
    return CatchNoMemory([&] {
        PngSession writer(true);
        const HostStatus started = writer.Started();
        if (!started.Ok()) return started;
        const int colorType = colorTypeFor(image);
        png_set_write_fn(writer.Png(), stream, writeToStream, flushStream);
        if (!writeHeader(writer.Png(), writer.Info(), &image, colorType, &options.notes)) {
            return writer.Failure();
        }
        std::vector<std::vector<uint8_t>> pieces;
        const HostStatus deflated = DeflatePngImageData(
            image, channelsOf(colorType), {options.zlibLevel, options.threads}, pieces);
        if (!deflated.Ok()) return deflated;
        if (!writeImageData(writer.Png(), &pieces)) return writer.Failure();
        if (std::fflush(stream) != 0 || std::ferror(stream)) {
            return HostStatus{RESULT_WRITE_FAILED, SystemErrorWords(errno)};
        }
        return HostStatus{};
    });
}

}  // namespace tgahost
