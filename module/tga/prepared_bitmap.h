// What the host's PrepareBitmap hands over for one save, and its way back.
#ifndef TGAFILTER_TGA_PREPARED_BITMAP_H
#define TGAFILTER_TGA_PREPARED_BITMAP_H

#include <tgafilter/records.h>

namespace tgafilter {

// Calls PrepareBitmap on construction and ReleaseBitmap on destruction, so
// the host gets its bitmap back exactly once on every way out. Declare the
// output file after it: the file is then closed before the release.
class PreparedBitmap {
public:
    // flags is the starting flags word, which PrepareBitmap may change.
    PreparedBitmap(const SaveRequest& request, uint32_t flags);
    ~PreparedBitmap();
    PreparedBitmap(const PreparedBitmap&) = delete;
    PreparedBitmap& operator=(const PreparedBitmap&) = delete;

    // PrepareBitmap's result: 1 or more is success.
    int32_t Result() const { return result_; }
    uint32_t Flags() const { return flags_; }
    const BitmapDescriptor* Bitmap() const { return bitmap_; }
    const uint8_t* RowBuffer() const { return static_cast<const uint8_t*>(rowBuffer_); }
    const PaletteBlock* Palette() const { return palette_; }

    // Has the host fill the row buffer with source row rowIndex.
    int32_t FetchRow(int32_t rowIndex) const;

private:
    const SaveRequest& request_;
    uint32_t flags_;
    BitmapDescriptor* bitmap_ = nullptr;
    void* rowBuffer_ = nullptr;
    PaletteBlock* palette_ = nullptr;
    int32_t result_;
};

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_PREPARED_BITMAP_H
