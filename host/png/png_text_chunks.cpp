#include "host/png/png_text_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tgahost {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkHeadBytes = 8;  // length and type
constexpr std::size_t kCrcBytes = 4;

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// Where a chunk's zlib stream starts within its data, for the chunks that
// hold one: behind a keyword and the compression method, and for iTXt its
// flag, a language tag and a translated keyword. Nothing for other chunks,
// an uncompressed iTXt, and data too short to hold the fields.
std::optional<std::size_t> compressedStart(const uint8_t* type, const uint8_t* data,
                                           std::size_t length) {
    const auto after = [&](std::size_t from) -> std::optional<std::size_t> {
        const auto* end = static_cast<const uint8_t*>(std::memchr(data + from, 0, length - from));
        if (end == nullptr) return std::nullopt;
        return static_cast<std::size_t>(end - data) + 1;
    };
    const bool text = std::memcmp(type, "zTXt", 4) == 0;
    const bool profile = std::memcmp(type, "iCCP", 4) == 0;
    if (text || profile) {
        const auto method = after(0);
        if (!method || *method + 1 > length) return std::nullopt;
        return *method + 1;
    }
    if (std::memcmp(type, "iTXt", 4) != 0) return std::nullopt;
    const auto flag = after(0);
    if (!flag || *flag + 2 > length || data[*flag] == 0) return std::nullopt;
    const auto translated = after(*flag + 2);
    if (!translated) return std::nullopt;
    return after(*translated);
}

// The bytes a zlib stream inflates to, counted up to limit + 1 and no
// further; a damaged stream counts what it gave before the damage.
std::size_t inflatedBytes(const uint8_t* stream, std::size_t size, std::size_t limit) {
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) return limit + 1;
    uint8_t out[64 * 1024];
    inflater.next_in = const_cast<uint8_t*>(stream);
    inflater.avail_in = static_cast<uInt>(std::min<std::size_t>(size, UINT32_MAX));
    std::size_t total = 0;
    int result = Z_OK;
    while (result == Z_OK && total <= limit) {
        inflater.next_out = out;
        inflater.avail_out = sizeof out;
        result = inflate(&inflater, Z_NO_FLUSH);
        total += sizeof out - inflater.avail_out;
        if (inflater.avail_out == sizeof out) break;  // no progress: the input ran out
    }
    inflateEnd(&inflater);
    return total;
}

}  // namespace

bool WithoutOversizedText(const uint8_t* bytes, std::size_t size, std::vector<uint8_t>& kept) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        return false;
    }
    std::vector<std::pair<std::size_t, std::size_t>> dropped;  // offset and size of each
    std::size_t budget = kMostInflatedTextBytes;
    for (std::size_t at = sizeof kSignature; size - at >= kChunkHeadBytes + kCrcBytes;) {
        const uint32_t length = bigEndian32(bytes + at);
        if (length > size - at - kChunkHeadBytes - kCrcBytes) break;
        const uint8_t* type = bytes + at + 4;
        const uint8_t* data = bytes + at + kChunkHeadBytes;
        const std::size_t chunkBytes = kChunkHeadBytes + length + kCrcBytes;
        if (const auto start = compressedStart(type, data, length)) {
            const std::size_t inflated = inflatedBytes(data + *start, length - *start, budget);
            if (inflated > budget) {
                dropped.emplace_back(at, chunkBytes);
            } else {
                budget -= inflated;
            }
        }
        at += chunkBytes;
    }
    if (dropped.empty()) return false;
    kept.clear();
    std::size_t from = 0;
    for (const auto& [offset, count] : dropped) {
        kept.insert(kept.end(), bytes + from, bytes + offset);
        from = offset + count;
    }
    kept.insert(kept.end(), bytes + from, bytes + size);
    return true;
}

}  // namespace tgahost
