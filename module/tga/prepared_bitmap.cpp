/*
 * Ties the host's prepare and release callbacks to one object's lifetime and passes what the first
 * handed over to each row fetch.
 */
#include "module/tga/prepared_bitmap.h"

namespace tgafilter {

namespace {
// Rows are fetched one at a time, and PrepareBitmap is given that count too.
constexpr int32_t kRowsPerFetch = 1;
}  // namespace

PreparedBitmap::PreparedBitmap(const SaveRequest& request, uint32_t flags)
    : request_(request), flags_(flags) {
    // The pointers are already null here, so one that the host leaves unset stays null.
    result_ = request.PrepareBitmap(request.Bitmap, &bitmap_, request.BitsPerPixel, &flags_,
                                    &rowBuffer_, kRowsPerFetch, request.ConvertParam1,
                                    request.ConvertParam2, &palette_);
}

PreparedBitmap::~PreparedBitmap() {
    // Runs even when Result() reports failure, so ReleaseBitmap may be given null pointers.
    request_.ReleaseBitmap(request_.Bitmap, &bitmap_, &flags_, &rowBuffer_, &palette_);
}

int32_t PreparedBitmap::FetchRow(int32_t rowIndex) const {
    return request_.FetchRow(request_.Bitmap, bitmap_, rowBuffer_, rowIndex, kRowsPerFetch, flags_,
                             request_.ConvertParam1, request_.ConvertParam2, palette_);
}

}  // namespace tgafilter
