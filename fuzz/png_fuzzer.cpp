// Feeds arbitrary bytes to the host's PNG reader. Beyond the sanitizers' own
// checks: a read either gives a whole picture or an empty one with a reason,
// hands back every heap block libpng took, and a picture it gives survives
// being written and read again unchanged.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_module.h"
#include "host/picture/memory_account.h"
#include "host/png/png_file.h"

using namespace tgahost;

namespace {

// Larger pictures are refused unread, which keeps each input quick.
constexpr uint64_t kLargestPicture = uint64_t{16} << 20;
// Pictures up to this size are also written and read back.
constexpr std::size_t kLargestRoundTrip = std::size_t{1} << 20;

void requireRoundTrip(const RgbaImage& image) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&bytes, &size);
    Require(stream != nullptr);
    const bool written = WritePngStream(stream, image, PngWriteOptions{}).Ok();
    std::fclose(stream);
    RgbaImage again;
    Require(written && ReadPngBytes(reinterpret_cast<const uint8_t*>(bytes), size, again).Ok() &&
            again.width == image.width && again.height == image.height &&
            again.pixels == image.pixels);
    std::free(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint64_t heldBefore = HeldAccountedBytes();
    RgbaImage image;
    const HostStatus read = ReadPngBytes(data, size, image, kLargestPicture);
    Require(HeldAccountedBytes() == heldBefore);
    if (!read.Ok()) {
        Require(!read.message.empty() && image.width == 0 && image.height == 0 &&
                image.pixels.empty());
        return 0;
    }
    Require(image.width > 0 && image.height > 0 &&
            image.pixels.size() == RgbaImageBytes(image.width, image.height));
    if (image.pixels.size() <= kLargestRoundTrip) requireRoundTrip(image);
    return 0;
}
