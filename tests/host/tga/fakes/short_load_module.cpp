// A faulty filter module for the reference host's tests: fltLoad reports
// success after delivering only the first stored row, or, for a file whose
// name holds "out-of-order", delivers the second row first. Nothing else
// works: fltInfo and fltSave fail.
#include <cstring>
#include <vector>

#include <tgafilter/records.h>

#ifdef _WIN32
#define EXPORTED extern "C" __declspec(dllexport)
#else
#define EXPORTED extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr uint8_t kStoredByte = 0x40;

}  // namespace

EXPORTED int32_t FLTAPI fltInfo(InfoRequest*) {
    return RESULT_FAILURE;
}

EXPORTED int32_t FLTAPI fltSave(SaveRequest*) {
    return RESULT_FAILURE;
}

EXPORTED int32_t FLTAPI fltLoad(LoadRequest* request) {
    BitmapDescriptor* bitmap = request->Bitmap;
    bitmap->ViewPerspective = VIEW_TOP_LEFT;
    const std::vector<uint8_t> row(static_cast<std::size_t>(bitmap->Width) * 3, kStoredByte);
    const int32_t rowNumber = std::strstr(request->FileName, "out-of-order") != nullptr ? 1 : 0;
    const int32_t result =
        request->RowCallback(request->CallbackParam, bitmap, row.data(), ROW_BASE | ROW_FIRST,
                             rowNumber, 1, request->UserData);
    return result;
}
