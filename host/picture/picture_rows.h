// Where the rows of a picture lie, in memory the host or its caller owns:
// one after another at a fixed stride (the host's own pictures, a caller's
// array), or wherever a table of row addresses says (an imaging library that
// allocates its pictures in blocks). Loaders write through it and savers read
// through it, so that a picture is decoded straight into the memory it is
// used in, and saved from it without a copy.
#ifndef TGAHOST_PICTURE_ROWS_H
#define TGAHOST_PICTURE_ROWS_H

#include <cstddef>
#include <cstdint>

namespace tgahost {

template <typename Byte>
class BasicPictureRows {
public:
    BasicPictureRows() = default;

    // height rows of width pixels of pixelBytes each, the first at start and
    // each stride bytes behind the one before.
    static BasicPictureRows Strided(Byte* start, int32_t width, int32_t height,
                                    std::size_t pixelBytes, std::size_t stride) {
        BasicPictureRows rows(width, height, pixelBytes);
        rows.start_ = start;
        rows.stride_ = stride;
        return rows;
    }
    // height rows, row y at table[y].
    static BasicPictureRows Listed(Byte* const* table, int32_t width, int32_t height,
                                   std::size_t pixelBytes) {
        BasicPictureRows rows(width, height, pixelBytes);
        rows.table_ = table;
        return rows;
    }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    std::size_t PixelBytes() const { return pixelBytes_; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(width_) * pixelBytes_; }

    Byte* Row(int32_t y) const {
        return table_ ? table_[y] : start_ + static_cast<std::size_t>(y) * stride_;
    }
    // Rows first to first + count - 1 as rows of their own.
    BasicPictureRows Band(int32_t first, int32_t count) const {
        BasicPictureRows band = *this;
        band.height_ = count;
        if (table_) {
            band.table_ = table_ + first;
        } else {
            band.start_ = Row(first);
        }
        return band;
    }
    // The block the rows fill when they lie back to back; null otherwise.
    Byte* Block() const { return !table_ && stride_ == RowBytes() ? start_ : nullptr; }

private:
    BasicPictureRows(int32_t width, int32_t height, std::size_t pixelBytes)
        : width_(width), height_(height), pixelBytes_(pixelBytes) {}

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::size_t pixelBytes_ = 0;
    Byte* start_ = nullptr;
    std::size_t stride_ = 0;
    Byte* const* table_ = nullptr;
};

using PictureRows = BasicPictureRows<uint8_t>;
using ConstPictureRows = BasicPictureRows<const uint8_t>;

}  // namespace tgahost

#endif  // TGAHOST_PICTURE_ROWS_H
