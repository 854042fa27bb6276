// A PNG file's bytes as libpng is given them, with the image data already
// inflated. Inflating is most of the time a PNG read takes, and zlib's
// inflate, the one under libpng, is two to four times slower than ISA-L's.
//
// A thread of its own reads the file ahead of libpng, checks the CRC of
// each critical chunk (IHDR, PLTE, IDAT, IEND) and inflates the image data
// with ISA-L. libpng is handed the same chunks in the same order, the IDAT
// chunks holding that data as stored (uncompressed) deflate blocks with CRCs
// of their own: libpng still parses and checks every chunk (the CRCs of the
// ancillary ones), unfilters and converts the rows, while zlib under it only
// copies, and the reading and inflating overlap libpng's own work.
//
// Whatever the image data does not decide passes through as the file holds
// it: every other chunk up to IEND, the data after the end of the compressed
// stream (dropped as libpng drops it), and the whole rest of a stream that
// stops looking like a PNG (a wrong signature, a chunk length beyond PNG's
// limit), so that libpng gives its own answer to such a file. Compressed
// data that does not inflate, or a critical chunk's CRC that does not match,
// ends the stream with libpng's words for them where the bytes before it
// have been handed on; ancillary chunks' CRCs are left to libpng.
#ifndef TGAHOST_INFLATED_PNG_STREAM_H
#define TGAHOST_INFLATED_PNG_STREAM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tgahost {

// Reads up to count bytes of the file into out: the number read, 0 at its
// end; on failure 0 with why set to the system's reason.
using PngFileReader = std::function<std::size_t(uint8_t* out, std::size_t count, std::string& why)>;

class InflatedPngStream {
public:
    // Starts reading with reader, which is called on the stream's own thread
    // until the stream ends or is destroyed.
    explicit InflatedPngStream(PngFileReader reader);
    // Stops the thread and waits for it.
    ~InflatedPngStream();
    InflatedPngStream(const InflatedPngStream&) = delete;
    InflatedPngStream& operator=(const InflatedPngStream&) = delete;

    // Copies the next count bytes into out; false when the stream ended or
    // failed before that many came, Failure() then saying why ("" at an end)
    // and FailureResult() what it stands for: RESULT_READ_FAILED when the
    // file could not be read, RESULT_BAD_FORMAT when its data is damaged.
    bool Read(uint8_t* out, std::size_t count);
    const char* Failure() const;
    int32_t FailureResult() const;

    struct Pipe;

private:
    std::unique_ptr<Pipe> pipe_;
    std::thread rewriter_;
};

}  // namespace tgahost

#endif  // TGAHOST_INFLATED_PNG_STREAM_H
