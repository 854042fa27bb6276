// JPEG pixels through libjpeg-turbo's libjpeg interface, straight into RGBA
// rows (its JCS_EXT_RGBA output, grey spread to three channels), with the
// library's default, accurate integer IDCT and smooth upsampling of the
// colour channels.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "host/jpeg/jpeg_decoder.h"
#include "host/png/picture_limit.h"

namespace tgahost {

namespace {

// Where libjpeg's error handler leaves its words before it jumps back out
// of the library's frames; so the functions that call setjmp hold plain
// data only, as the jump skips every destructor.
struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg hands back its address
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int32_t result;
    bool endsEarly;
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    errors->result =
        info->err->msg_code == JERR_OUT_OF_MEMORY ? RESULT_NO_MEMORY : RESULT_BAD_FORMAT;
    std::longjmp(errors->jump, 1);
}

// Warnings, which libjpeg would print, are passed over but for the data
// ending early: the rows it had no data for would be grey.
void onMessage(j_common_ptr info, int level) {
    constexpr int kWarning = -1;
    if (level == kWarning && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegErrors*>(info->err)->endsEarly = true;
    }
}

// The decompressor and its error handler, destroyed on every way out.
struct JpegSession {
    JpegErrors errors{};
    jpeg_decompress_struct info{};

    JpegSession() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = onError;
        errors.manager.emit_message = onMessage;
        errors.result = RESULT_BAD_FORMAT;
        jpeg_create_decompress(&info);
    }
    ~JpegSession() { jpeg_destroy_decompress(&info); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    HostStatus Failure() const { return {errors.result, errors.message}; }
};

// Reads the header and sets RGBA output; the output size is then known.
bool readHeader(JpegSession* session, const uint8_t* bytes, std::size_t size,
                uint64_t maxPictureBytes) {
    if (setjmp(session->errors.jump)) return false;
    jpeg_decompress_struct* info = &session->info;
    // Progressive files hold every coefficient until the last scan: about
    // as many bytes again as the RGBA picture, twice at most.
    info->mem->max_memory_to_use = static_cast<long>(maxPictureBytes * 2);
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(info);
    return true;
}

bool readRows(JpegSession* session, RgbaImage* image) {
    if (setjmp(session->errors.jump)) return false;
    jpeg_decompress_struct* info = &session->info;
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->Row(static_cast<int32_t>(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

HostStatus DecodeJpeg(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                      uint64_t maxPictureBytes) {
    JpegSession session;
    if (!readHeader(&session, bytes, size, maxPictureBytes)) return session.Failure();
    const JDIMENSION width = session.info.output_width, height = session.info.output_height;
    // Every row is written or the read fails.
    if (width > INT32_MAX || height > INT32_MAX ||
        !ResizeRgbaImageUnset(image, static_cast<int32_t>(width), static_cast<int32_t>(height),
                              maxPictureBytes)) {
        return PictureTooLarge(width, height, maxPictureBytes);
    }
    if (!readRows(&session, &image)) return session.Failure();
    if (session.errors.endsEarly) return {RESULT_READ_FAILED, "the JPEG data ends early"};
    return {};
}

}  // namespace tgahost
