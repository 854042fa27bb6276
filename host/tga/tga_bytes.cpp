/*
 * Describes, loads and saves TGA files that exist only as bytes, by running the path-based
 * functions on memory files. Each call makes its own set of files and a context from it, and uses
 * one fixed name there, so calls share no file contents.
 */
#include "host/tga/tga_bytes.h"

#include <limits>
#include <utility>

#include "host/files/memory_files.h"

namespace tgahost {

namespace {

// The name the bytes are held under among the memory files.
const std::string kFileName = "memory.tga";

constexpr uint64_t kBesidePixelData = uint64_t{1} << 20;

}  // namespace

uint64_t MostTgaFileBytes(uint64_t maxPictureBytes) {
    const uint64_t largest = std::numeric_limits<uint64_t>::max();
    // A sum that would not fit in 64 bits becomes the largest value instead of wrapping to a small
    // limit. Below, dividing before multiplying keeps the product in range: 1000 picture bytes
    // give 250 * 5 + 1048576 = 1049826.
    if (maxPictureBytes / 4 > (largest - kBesidePixelData) / 5) return largest;
    return maxPictureBytes / 4 * 5 + maxPictureBytes % 4 + kBesidePixelData;
}

HostStatus DescribeTgaBytes(const FilterModule& module, std::vector<uint8_t> bytes,
                            TgaDescription& description) {
    MemoryFiles files;
    files.Put(kFileName, std::move(bytes));
    ThreadContext host = files.Context();
    return DescribeTga(module, host, kFileName, description);
}

TgaLoadOutcome LoadTgaBytes(const FilterModule& module, std::vector<uint8_t> bytes,
                            RgbaImage& image, const TgaLoadOptions& options) {
    MemoryFiles files;
    files.Put(kFileName, std::move(bytes));
    ThreadContext host = files.Context();
    return LoadTga(module, host, kFileName, image, options);
}

TgaSaveOutcome SaveTgaBytes(const FilterModule& module, const RgbaImage& image,
                            const TgaSaveOptions& options, std::vector<uint8_t>& bytes) {
    MemoryFiles files;
    ThreadContext host = files.Context();
    TgaSaveOutcome outcome = SaveTga(module, host, image, kFileName, options);
    // The caller's bytes are replaced only on success; after a failure they hold what they held
    // before.
    if (outcome.status.Ok()) bytes = *files.Find(kFileName);
    return outcome;
}

}  // namespace tgahost
