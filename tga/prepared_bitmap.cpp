#include "tga/prepared_bitmap.h"

namespace {
// Both host functions are handed the constant 1; to FetchRow it is the
// number of rows wanted.
constexpr int32_t kOneRow = 1;
}  // namespace

PreparedBitmap::PreparedBitmap(const SaveRequest& request, uint32_t flags)
    : request_(request), flags_(flags) {
    result_ = request.PrepareBitmap(request.Bitmap, &bitmap_, request.BitsPerPixel, &flags_,
                                    &rowBuffer_, kOneRow, request.ConvertParam1,
                                    request.ConvertParam2, &palette_);
}

PreparedBitmap::~PreparedBitmap() {
    // Runs even when PrepareBitmap reported failure; pointers it never set are then still null.
    request_.ReleaseBitmap(request_.Bitmap, &bitmap_, &flags_, &rowBuffer_, &palette_);
}

int32_t PreparedBitmap::FetchRow(int32_t rowIndex) const {
    return request_.FetchRow(request_.Bitmap, bitmap_, rowBuffer_, rowIndex, kOneRow, flags_,
                             request_.ConvertParam1, request_.ConvertParam2, palette_);
}
