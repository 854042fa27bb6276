/*
 * Changes a saved TGA file after the fact, either in memory (CutColorMap) or in place on disk
 * (AddToSavedTga). On disk the order matters: the bytes behind the header move up, the image ID
 * fills the gap, the header is rewritten to match, and the extension area and footer go behind the
 * new end. A failure midway leaves the file partly changed, and the caller learns of it only
 * through RESULT_WRITE_FAILED.
 */
#include "host/tga/tga_file_additions.h"

#include <algorithm>

#include <tgafilter/tga_format.h>

#include "host/tga/tga_extension_writer.h"

namespace tgahost {

namespace {

// The bytes behind the header move in blocks of this size to make room for
// the image ID.
constexpr int32_t kMoveBlockBytes = 64 * 1024;

// A file open for reading and writing through a context's routines.
class SavedFile {
public:
    SavedFile(const IoRoutines& io, const std::string& name)
        : io_(io),
          handle_(io.Open(name.c_str(), OPEN_READ_WRITE, PERMIT_READ | PERMIT_WRITE, io.OpenUser)) {
    }
    // Covers early exits. The result of closing is lost here, so AddToSavedTga calls Close itself.
    ~SavedFile() { Close(); }
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    // False when the routines report that closing failed.
    bool Close() {
        if (!IsOpen()) return true;
        const bool closed = io_.Close(handle_, io_.CloseUser) == 0;
        // Cleared even when closing failed, so that the destructor does not close the handle a
        // second time.
        handle_ = -1;
        return closed;
    }
    int32_t Size() const { return io_.Seek(handle_, 0, SEEK_FROM_END, io_.SeekUser); }
    bool ReadAt(int32_t offset, uint8_t* bytes, int32_t count) const {
        // Each access seeks first, so no call depends on where the last one, or Size, left the
        // file position. A short read counts as failure.
        return seek(offset) &&
               io_.Read(handle_, bytes, static_cast<uint32_t>(count), io_.ReadUser) == count;
    }
    bool WriteAt(int32_t offset, const uint8_t* bytes, int32_t count) const {
        return seek(offset) &&
               io_.Write(handle_, bytes, static_cast<uint32_t>(count), io_.WriteUser) == count;
    }
    bool WriteAt(int32_t offset, const std::vector<uint8_t>& bytes) const {
        return WriteAt(offset, bytes.data(), static_cast<int32_t>(bytes.size()));
    }

private:
    bool seek(int32_t offset) const {
        return io_.Seek(handle_, offset, SEEK_FROM_START, io_.SeekUser) == offset;
    }

    const IoRoutines& io_;
    int32_t handle_;
};

// Moves bytes [from, end) up by distance, last block first, so that no
// block is written over before it is read.
bool moveUp(const SavedFile& file, int32_t from, int32_t end, int32_t distance) {
    std::vector<uint8_t> block(static_cast<std::size_t>(std::min(kMoveBlockBytes, end - from)));
    // With from 18, end 100018 and distance 10, bytes 34482 to 100017 move first, then 18 to
    // 34481. Going upwards instead would overwrite the start of the next block before it was read.
    for (int32_t blockEnd = end; blockEnd > from;) {
        const int32_t start = std::max(from, blockEnd - kMoveBlockBytes);
        const int32_t count = blockEnd - start;
        if (!file.ReadAt(start, block.data(), count) ||
            !file.WriteAt(start + distance, block.data(), count)) {
            return false;
        }
        blockEnd = start;
    }
    return true;
}

bool addTo(const SavedFile& file, const TgaFileAdditions& additions) {
    int32_t size = file.Size();
    uint8_t header[TGA_HEADER_BYTES];
    if (size < static_cast<int32_t>(TGA_HEADER_BYTES) || !file.ReadAt(0, header, sizeof header)) {
        return false;
    }
    const int32_t idBytes = static_cast<int32_t>(additions.imageId.size());
    if (idBytes != 0) {
        if (!moveUp(file, TGA_HEADER_BYTES, size, idBytes) ||
            !file.WriteAt(TGA_HEADER_BYTES, additions.imageId)) {
            return false;
        }
        // From here on size is the end of the moved pixel data, where the extension area will
        // start.
        size += idBytes;
    }
    // One byte holds the length, which is why AddToSavedTga refuses longer IDs before the file is
    // opened.
    header[TGA_ID_LENGTH_OFFSET] = static_cast<uint8_t>(idBytes);
    header[TGA_IMAGE_DESCRIPTOR_OFFSET] |= additions.descriptorBits;
    if (additions.grey) {
        header[TGA_IMAGE_TYPE_OFFSET] =
            TgaIsRunLengthType(header[TGA_IMAGE_TYPE_OFFSET]) ? TGA_TYPE_GREY_RLE : TGA_TYPE_GREY;
    }
    if (!file.WriteAt(0, header, sizeof header)) return false;
    if (!additions.extension) return true;
    TgaFooter footer;
    // A 1018-byte file given a 10-byte ID has its area at 1028 and its footer at 1028 + 495 =
    // 1523. The developer offset stays 0, for no such area.
    footer.extensionOffset = static_cast<uint32_t>(size);
    return file.WriteAt(size, TgaExtensionAreaBytes(*additions.extension)) &&
           file.WriteAt(size + static_cast<int32_t>(TGA_EXTENSION_AREA_BYTES),
                        TgaFooterBytes(footer));
}

}  // namespace

void CutColorMap(std::vector<uint8_t>& file) {
    if (file.size() < TGA_HEADER_BYTES) return;
    TgaHeader header = TgaParseHeader(file.data());
    const std::size_t mapStart = TGA_HEADER_BYTES + std::size_t{header.IdLength};
    // Capped at the file's end, so a file that stops inside its map loses only what it holds of
    // it. The map's size comes from the header fields, so they are cleared only afterwards.
    const std::size_t mapEnd =
        std::min(file.size(), mapStart + std::size_t{TgaColorMapBytes(&header)});
    if (mapStart < mapEnd) {
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(mapStart),
                   file.begin() + static_cast<std::ptrdiff_t>(mapEnd));
    }
    header.ColorMapType = 0;
    header.FirstEntryIndex = 0;
    header.ColorMapLength = 0;
    header.ColorMapEntrySize = 0;
    // The header's bytes are still there to write over, since the cut starts behind them.
    TgaSerializeHeader(&header, file.data());
}

bool NothingToAdd(const TgaFileAdditions& additions) {
    return additions.descriptorBits == 0 && !additions.grey && additions.imageId.empty() &&
           !additions.extension;
}

HostStatus AddToSavedTga(const ThreadContext& host, const std::string& name,
                         const TgaFileAdditions& additions) {
    if (additions.imageId.size() > UINT8_MAX) {
        return {RESULT_BAD_PARAMETER, "an image ID of " + std::to_string(additions.imageId.size()) +
                                          " bytes does not fit in a TGA header"};
    }
    SavedFile file(host.Io, name);
    const bool added = file.IsOpen() && addTo(file, additions);
    // Close comes first in the test so that it runs even when adding failed; for a file that never
    // opened it returns true, and added reports the failure.
    if (!file.Close() || !added) {
        return {RESULT_WRITE_FAILED,
                "cannot finish " + name + ": its header, image ID or extension area"};
    }
    return {};
}

}  // namespace tgahost
