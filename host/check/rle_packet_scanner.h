// Follows the packets of run-length pixel data as its bytes stream past,
// reading packet headers only and stepping over their pixels: where each
// packet starts, whether it reaches across the end of a row, and where the
// pixel data ends. The module decodes the pixels; its rows do not show where
// packets lie, and the file's next area starts where the last packet ends.
#ifndef TGAHOST_RLE_PACKET_SCANNER_H
#define TGAHOST_RLE_PACKET_SCANNER_H

#include <cstdint>
#include <optional>

namespace tgahost {

// Packets that run on past the end of a row, and the first of them.
struct PacketCrossings {
    uint64_t count = 0;
    std::optional<uint32_t> firstRow;
    std::optional<uint64_t> firstOffset;
};

class RlePacketScanner {
public:
    // The pixel data starts at dataOffset and holds width x height pixels of
    // bytesPerPixel bytes.
    RlePacketScanner(uint64_t dataOffset, uint32_t bytesPerPixel, uint32_t width, uint32_t height);

    // The file's bytes from offset on, in file order; bytes before the pixel
    // data, bytes already seen and bytes behind its end are passed over.
    void Take(uint64_t offset, const uint8_t* bytes, uint32_t count);

    // Where the pixel data ends, once its packets cover every pixel.
    std::optional<uint64_t> DataEnd() const { return dataEnd_; }

    const PacketCrossings& Crossings() const { return crossings_; }

private:
    void startPacket(uint64_t offset, uint8_t header);

    const uint32_t bytesPerPixel_;
    const uint32_t width_;
    const uint64_t pixels_;
    uint64_t next_;               // the offset of the next byte to take
    uint64_t pixelsCovered_ = 0;  // by the packets started so far
    uint64_t bodyBytesLeft_ = 0;  // of the packet under way
    std::optional<uint64_t> dataEnd_;
    PacketCrossings crossings_;
};

}  // namespace tgahost

#endif  // TGAHOST_RLE_PACKET_SCANNER_H
