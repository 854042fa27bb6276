#include "host/png/inflated_png_stream.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>

#include "host/picture/memory_account.h"
#include "host/status/host_status.h"

namespace tgahost {

namespace {

constexpr uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr uint8_t kImageData[4] = {'I', 'D', 'A', 'T'};
constexpr uint8_t kImageEnd[4] = {'I', 'E', 'N', 'D'};
// Set in the first letter of an ancillary chunk's type, clear in a critical one's.
constexpr uint8_t kAncillaryBit = 0x20;
constexpr std::size_t kChunkHeadBytes = 8;  // length and type
constexpr std::size_t kCrcBytes = 4;
constexpr uint32_t kLongestChunk = 0x7fffffff;

// The stored blocks libpng is handed: a zlib header that any reader takes
// (deflate, 32 KiB window, fastest), then blocks of at most 65535 bytes,
// four to an IDAT chunk, and an empty final block before the Adler-32.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};
constexpr std::size_t kStoredBlockHeadBytes = 5;
constexpr std::size_t kStoredBlockBytes = 65535;
constexpr std::size_t kBlocksPerChunk = 4;
constexpr std::size_t kAdlerBytes = 4;
constexpr std::size_t kPieceBytes = kChunkHeadBytes + sizeof kZlibHeader +
                                    kBlocksPerChunk * (kStoredBlockHeadBytes + kStoredBlockBytes) +
                                    kStoredBlockHeadBytes + kAdlerBytes + kCrcBytes;
// Pieces waiting for libpng at most: enough for the two threads to run
// without waiting on each other, few enough to keep the memory small.
constexpr std::size_t kPiecesAhead = 4;
// The compressed bytes read from the file at a time.
constexpr std::size_t kInputBytes = 256 * 1024;

constexpr std::size_t kFailureCapacity = 200;

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void putBigEndian32(uint32_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

// Why a zlib header is refused, in zlib's words as libpng passes them on,
// or null for one that a PNG may hold.
const char* zlibHeaderFault(const uint8_t header[2]) {
    constexpr uint8_t kDeflate = 8, kLargestWindowBits = 7, kPresetDictionary = 0x20;
    if ((header[0] * 256u + header[1]) % 31 != 0) return "IDAT: incorrect header check";
    if ((header[0] & 0x0f) != kDeflate) return "IDAT: unknown compression method";
    if ((header[0] >> 4) > kLargestWindowBits) return "IDAT: invalid window size";
    if (header[1] & kPresetDictionary) return "IDAT: missing or incorrect dictionary";
    return nullptr;
}

const char* inflateFault(int result) {
    switch (result) {
        case ISAL_INVALID_BLOCK: return "IDAT: invalid block type or stored block lengths";
        case ISAL_INVALID_LOOKBACK: return "IDAT: invalid distance too far back";
        default: return "IDAT: invalid code in the compressed data";
    }
}

// A piece of the stream: a buffer of kPieceBytes, the first size of them
// written. Its bytes are left unset until written.
struct Piece {
    std::unique_ptr<uint8_t[]> bytes;
    std::size_t size = 0;
};

}  // namespace

// Pieces of the stream on their way from the rewriting thread to libpng's.
struct InflatedPngStream::Pipe {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Piece> written;  // in stream order, each holding its bytes only
    std::vector<Piece> spare;   // read already, to be filled again
    bool ended = false;         // nothing follows the pieces written
    bool stopping = false;      // libpng's side is gone
    char failure[kFailureCapacity] = "";
    int32_t failureResult = RESULT_SUCCESS;
    std::size_t piecesMade = 0;  // by the rewriting thread, read once it has ended

    // libpng's side: the piece being read and how far.
    Piece reading;
    std::size_t readAt = 0;

    // Room for every piece there can be, so that libpng's side, called from
    // inside libpng, never allocates.
    Pipe() { spare.reserve(kPiecesAhead + 2); }
    ~Pipe() { AccountBytesReleased(piecesMade * kPieceBytes); }

    // Nothing follows the pieces written; why, when the stream failed.
    void End(const char* why, int32_t result) {
        const std::lock_guard<std::mutex> hold(lock);
        std::snprintf(failure, sizeof failure, "%s", why);
        failureResult = result;
        ended = true;
        changed.notify_all();
    }
};

namespace {

// The rewriting thread's work: the file in, the stream libpng reads out.
// Each step returns whether to go on; the file's end, a failure (failure_
// set) and libpng's side going away all stop it.
class Rewriter {
public:
    Rewriter(const PngFileReader& reader, InflatedPngStream::Pipe& pipe)
        : reader_(reader), pipe_(pipe), input_(new uint8_t[kInputBytes]) {
        isal_inflate_init(&inflater_);
    }

    void Run() {
        if (!takePiece()) return;
        rewrite();
        // A chunk left open by a failure is not handed on: the failure is.
        if (chunkOpen_) piece_.size = 0;
        if (push()) pipe_.End(failure_, failureResult_);
    }

private:
    void rewrite() {
        uint8_t signature[sizeof kSignature];
        const std::size_t got = readUpTo(signature, sizeof signature);
        if (!emit(signature, got) || got < sizeof signature) return;
        if (std::memcmp(signature, kSignature, sizeof kSignature) != 0) {
            passRest();
            return;
        }
        uint8_t head[kChunkHeadBytes];
        if (!readHead(head) || !passChunksUntilImageData(head)) return;
        // The run of IDAT chunks ends at the header of the chunk after it;
        // any IDAT chunk after that goes to libpng as the file holds it.
        if (!rewriteImageData(head)) return;
        passChunksThroughEnd(head);
    }

    // Reads a chunk header; a cut-short one goes on as it is.
    bool readHead(uint8_t* head) {
        const std::size_t got = readUpTo(head, kChunkHeadBytes);
        if (got == kChunkHeadBytes) return true;
        emit(head, got);
        return false;
    }

    static bool isImageData(const uint8_t* head) {
        return std::memcmp(head + 4, kImageData, sizeof kImageData) == 0 &&
               bigEndian32(head) <= kLongestChunk;
    }

    // Copies chunks through until one is IDAT, whose header is left in head.
    bool passChunksUntilImageData(uint8_t* head) {
        while (!isImageData(head)) {
            if (!passChunk(head) || !readHead(head)) return false;
        }
        return true;
    }

    // Copies the chunks after the image data through, up to IEND: libpng
    // reads nothing after it.
    void passChunksThroughEnd(uint8_t* head) {
        while (passChunk(head) && std::memcmp(head + 4, kImageEnd, sizeof kImageEnd) != 0 &&
               readHead(head)) {
        }
    }

    // Copies through the chunk whose header is in head. libpng checks the
    // CRCs of ancillary chunks only (see png_file.cpp), so a critical chunk's
    // is checked here, and a mismatch is reported in libpng's words where libpng
    // would have read it. A length beyond PNG's limit stops the parsing: the
    // rest goes through, for libpng to refuse.
    bool passChunk(const uint8_t* head) {
        const uint32_t length = bigEndian32(head);
        if (!emit(head, kChunkHeadBytes)) return false;
        if (length > kLongestChunk) return passRest();
        const bool critical = (head[4] & kAncillaryBit) == 0;
        if (!critical) return passThrough(uint64_t{length} + kCrcBytes);
        uint32_t crc = crc32_gzip_refl(0, head + 4, 4);
        if (!passThrough(length, &crc)) return false;
        uint8_t stated[kCrcBytes];
        const std::size_t got = readUpTo(stated, sizeof stated);
        if (got < sizeof stated) {
            emit(stated, got);
            return false;
        }
        if (bigEndian32(stated) != crc) {
            const std::string why = std::string(head + 4, head + 8) + ": CRC error";
            return fail(why.c_str());
        }
        return emit(stated, sizeof stated);
    }

    // From the first IDAT chunk, whose header is in head, to the header of
    // the chunk after the last, left in head.
    bool rewriteImageData(uint8_t* head) {
        if (!push()) return false;
        startChunk();
        append(kZlibHeader, sizeof kZlibHeader);
        openBlock();
        do {
            if (!inflateChunk(bigEndian32(head))) return false;
            const std::size_t got = readUpTo(head, kChunkHeadBytes);
            if (got < kChunkHeadBytes) {
                if (closeChunk()) emit(head, got);
                return false;
            }
        } while (isImageData(head));
        return closeChunk();
    }

    // One IDAT chunk's data and CRC.
    bool inflateChunk(uint32_t length) {
        uint32_t crc = crc32_gzip_refl(0, kImageData, sizeof kImageData);
        while (length > 0) {
            const std::size_t wanted = std::min<std::size_t>(length, kInputBytes);
            const std::size_t got = readUpTo(input_.get(), wanted);
            crc = crc32_gzip_refl(crc, input_.get(), got);
            length -= static_cast<uint32_t>(got);
            if (!inflateBytes(input_.get(), got)) return false;
            if (got < wanted) return endCutShort();
        }
        uint8_t stated[kCrcBytes];
        if (readUpTo(stated, sizeof stated) < sizeof stated) return endCutShort();
        return bigEndian32(stated) == crc || fail("IDAT: CRC error");
    }

    // The file ended or failed inside a chunk: what was inflated goes on.
    bool endCutShort() {
        closeChunk();
        return false;
    }

    bool inflateBytes(const uint8_t* bytes, std::size_t count) {
        for (; headerHeld_ < sizeof zlibHeader_ && count > 0; --count) {
            zlibHeader_[headerHeld_++] = *bytes++;
            if (headerHeld_ < sizeof zlibHeader_) continue;
            if (const char* fault = zlibHeaderFault(zlibHeader_)) return fail(fault);
        }
        inflater_.next_in = const_cast<uint8_t*>(bytes);
        inflater_.avail_in = static_cast<uint32_t>(count);
        // Data after the end of the compressed stream is passed over. A block
        // filled up may leave output inside the inflater with no input left.
        bool filled = false;
        while (!streamEnded_ && (inflater_.avail_in > 0 || filled)) {
            uint8_t* out = blockBytes() + blockFill_;
            const std::size_t room = kStoredBlockBytes - blockFill_;
            inflater_.next_out = out;
            inflater_.avail_out = static_cast<uint32_t>(room);
            const int result = isal_inflate(&inflater_);
            // The output counter means nothing after a failure: ISA-L may
            // leave it beyond the room it was given.
            if (result < 0) {
                closeChunk();
                return fail(inflateFault(result));
            }
            const std::size_t made = room - inflater_.avail_out;
            adler_ = isal_adler32(adler_, out, made);
            blockFill_ += made;
            streamEnded_ = inflater_.block_state == ISAL_BLOCK_FINISH;
            filled = made == room;
            if (filled && !nextBlock()) return false;
        }
        return true;
    }

    // The chunk being made fills a piece of its own: its length and CRC
    // come when it is closed.
    void startChunk() {
        std::memcpy(piece_.bytes.get() + 4, kImageData, sizeof kImageData);
        piece_.size = kChunkHeadBytes;
        blocksInChunk_ = 0;
        chunkOpen_ = true;
    }

    void append(const uint8_t* bytes, std::size_t count) {
        std::memcpy(piece_.bytes.get() + piece_.size, bytes, count);
        piece_.size += count;
    }

    // A block's bytes inflate in place behind room for its header.
    void openBlock() {
        blockStart_ = piece_.size;
        blockFill_ = 0;
    }
    uint8_t* blockBytes() { return piece_.bytes.get() + blockStart_ + kStoredBlockHeadBytes; }

    void closeBlock() {
        if (blockFill_ == 0) return;
        writeBlockHead(false, blockFill_, piece_.bytes.get() + blockStart_);
        piece_.size = blockStart_ + kStoredBlockHeadBytes + blockFill_;
        ++blocksInChunk_;
        openBlock();
    }

    static void writeBlockHead(bool final, std::size_t length, uint8_t* head) {
        head[0] = final ? 1 : 0;
        head[1] = static_cast<uint8_t>(length);
        head[2] = static_cast<uint8_t>(length >> 8);
        head[3] = static_cast<uint8_t>(~length);
        head[4] = static_cast<uint8_t>(~length >> 8);
    }

    // A full block is closed; a chunk of full blocks goes to libpng.
    bool nextBlock() {
        closeBlock();
        if (blocksInChunk_ < kBlocksPerChunk) return true;
        if (!closeChunk()) return false;
        startChunk();
        openBlock();
        return true;
    }

    // Closes the open block and hands on the chunk, with the stream's end
    // behind the last block once the compressed stream has ended.
    bool closeChunk() {
        if (!chunkOpen_) return true;
        chunkOpen_ = false;
        closeBlock();
        if (streamEnded_ && !endWritten_) {
            uint8_t end[kStoredBlockHeadBytes + kAdlerBytes];
            writeBlockHead(true, 0, end);
            putBigEndian32(adler_, end + kStoredBlockHeadBytes);
            append(end, sizeof end);
            endWritten_ = true;
        }
        const std::size_t dataBytes = piece_.size - kChunkHeadBytes;
        putBigEndian32(static_cast<uint32_t>(dataBytes), piece_.bytes.get());
        uint8_t crc[kCrcBytes];
        putBigEndian32(crc32_gzip_refl(0, piece_.bytes.get() + 4, dataBytes + 4), crc);
        append(crc, sizeof crc);
        return push();
    }

    // Copies count bytes of the file through unchanged, adding them to crc
    // when there is one.
    bool passThrough(uint64_t count, uint32_t* crc = nullptr) {
        while (count > 0) {
            const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(count, kInputBytes));
            const std::size_t got = readUpTo(input_.get(), wanted);
            if (crc != nullptr) *crc = crc32_gzip_refl(*crc, input_.get(), got);
            if (!emit(input_.get(), got) || got < wanted) return false;
            count -= got;
        }
        return true;
    }

    bool passRest() {
        while (passThrough(kInputBytes)) {
        }
        return false;
    }

    // Bytes that pass through join the piece being filled.
    bool emit(const uint8_t* bytes, std::size_t count) {
        while (count > 0) {
            if (piece_.size == kPieceBytes && !push()) return false;
            const std::size_t taken = std::min(count, kPieceBytes - piece_.size);
            append(bytes, taken);
            bytes += taken;
            count -= taken;
        }
        return true;
    }

    // Hands the piece being filled to libpng's side, waiting while enough are
    // ahead of it, and takes an empty one; false when that side is gone.
    bool push() {
        if (piece_.size == 0) return true;
        {
            std::unique_lock<std::mutex> hold(pipe_.lock);
            pipe_.changed.wait(
                hold, [&] { return pipe_.stopping || pipe_.written.size() < kPiecesAhead; });
            if (pipe_.stopping) return false;
            pipe_.written.push_back(std::move(piece_));
            pipe_.changed.notify_all();
        }
        return takePiece();
    }

    bool takePiece() {
        std::unique_lock<std::mutex> hold(pipe_.lock);
        if (pipe_.stopping) return false;
        if (pipe_.spare.empty()) {
            hold.unlock();
            piece_.bytes.reset(new uint8_t[kPieceBytes]);
            AccountBytesTaken(kPieceBytes);
            ++pipe_.piecesMade;
        } else {
            piece_ = std::move(pipe_.spare.back());
            pipe_.spare.pop_back();
        }
        piece_.size = 0;
        return true;
    }

    // Reads until count bytes came or the file ended or failed; a failure of
    // the reader's is the stream's.
    std::size_t readUpTo(uint8_t* out, std::size_t count) {
        std::size_t got = 0;
        while (got < count && !readerDone_) {
            std::string why;
            const std::size_t part = reader_(out + got, count - got, why);
            readerDone_ = part == 0;
            if (!why.empty()) fail(why.c_str(), RESULT_READ_FAILED);
            got += part;
        }
        return got;
    }

    // Stops the reading for a reason: by default, damaged image data.
    bool fail(const char* why, int32_t result = RESULT_BAD_FORMAT) {
        std::snprintf(failure_, sizeof failure_, "%s", why);
        failureResult_ = result;
        readerDone_ = true;
        return false;
    }

    const PngFileReader& reader_;
    InflatedPngStream::Pipe& pipe_;
    std::unique_ptr<uint8_t[]> input_;
    Piece piece_;
    bool readerDone_ = false;  // nothing more is read
    char failure_[kFailureCapacity] = "";
    int32_t failureResult_ = RESULT_SUCCESS;

    inflate_state inflater_;
    uint8_t zlibHeader_[2] = {};
    std::size_t headerHeld_ = 0;
    bool streamEnded_ = false;
    bool endWritten_ = false;
    uint32_t adler_ = 1;
    std::size_t blockStart_ = 0;
    std::size_t blockFill_ = 0;
    std::size_t blocksInChunk_ = 0;
    bool chunkOpen_ = false;  // piece_ holds an IDAT chunk in the making
};

}  // namespace

InflatedPngStream::InflatedPngStream(PngFileReader reader) : pipe_(std::make_unique<Pipe>()) {
    try {
        rewriter_ = std::thread([this, reader = std::move(reader)] {
            const HostStatus run = CatchNoMemory([&] { Rewriter(reader, *pipe_).Run(); });
            if (!run.Ok()) pipe_->End(run.message.c_str(), run.result);
        });
    } catch (const std::system_error& error) {
        const std::string why = std::string("cannot start a thread: ") + error.what();
        pipe_->End(why.c_str(), RESULT_FAILURE);
    }
}

InflatedPngStream::~InflatedPngStream() {
    {
        const std::lock_guard<std::mutex> hold(pipe_->lock);
        pipe_->stopping = true;
        pipe_->changed.notify_all();
    }
    if (rewriter_.joinable()) rewriter_.join();
}

bool InflatedPngStream::Read(uint8_t* out, std::size_t count) {
    Pipe& pipe = *pipe_;
    while (count > 0) {
        if (pipe.readAt == pipe.reading.size) {
            std::unique_lock<std::mutex> hold(pipe.lock);
            if (pipe.reading.bytes) pipe.spare.push_back(std::move(pipe.reading));
            pipe.changed.wait(hold, [&] { return !pipe.written.empty() || pipe.ended; });
            if (pipe.written.empty()) return false;
            pipe.reading = std::move(pipe.written.front());
            pipe.written.pop_front();
            pipe.readAt = 0;
            pipe.changed.notify_all();
        }
        const std::size_t taken = std::min(count, pipe.reading.size - pipe.readAt);
        std::memcpy(out, pipe.reading.bytes.get() + pipe.readAt, taken);
        pipe.readAt += taken;
        out += taken;
        count -= taken;
    }
    return true;
}

const char* InflatedPngStream::Failure() const {
    return pipe_->failure;
}

int32_t InflatedPngStream::FailureResult() const {
    return pipe_->failureResult;
}

}  // namespace tgahost
