// What the example hosts are checked with:
//
//   example_check write DIR                    TGA files of every layout the examples read
//   example_check compare IN.tga OUT.ppm ...   each pair: the PPM shows what the reference
//                                              host loads from the TGA file
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/tga/tga_loader.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

// ---- Writing the files ----

// A deterministic picture with runs of three equal pixels, so that
// run-length data holds run and raw packets, some crossing the end of a row.
Bytes patternPixels(uint16_t width, uint16_t height, uint32_t pixelBytes, uint32_t seed) {
    Bytes pixels;
    pixels.reserve(size_t{width} * height * pixelBytes);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Dividing x by 3 gives three neighbours the same value: x = 0, 1 and 2 share one, x =
            // 3 starts the next. The products wrap in unsigned arithmetic, so the same arguments
            // give the same bytes on every run.
            uint32_t value = (x / 3 * 2654435761u) ^ (y * 40503u) ^ seed;
            // Folds the high bits into the low ones, because an 8-bit or 16-bit pixel keeps only
            // the low bytes of value.
            value ^= value >> 13;
            // The shift takes bytes from a 32-bit value, so pixelBytes must not exceed 4.
            for (uint32_t byte = 0; byte < pixelBytes; ++byte) {
                pixels.push_back(static_cast<uint8_t>(value >> (8 * byte)));
            }
        }
    }
    return pixels;
}

// Run-length packets over the whole pixel stream, as some writers make them:
// equal neighbours become runs, the rest raw packets, and packets run on
// across the ends of rows.
Bytes runLengthPackets(const Bytes& pixels, uint32_t pixelBytes) {
    const size_t count = pixels.size() / pixelBytes;
    // Compares whole pixels and checks no bounds; each caller first makes sure that both indices
    // are below count.
    auto same = [&](size_t a, size_t b) {
        return std::equal(pixels.begin() + a * pixelBytes, pixels.begin() + (a + 1) * pixelBytes,
                          pixels.begin() + b * pixelBytes);
    };
    Bytes packets;
    for (size_t i = 0; i < count;) {
        size_t length = 1;
        if (i + 1 < count && same(i, i + 1)) {
            // Each candidate is compared with the first pixel of the run. The length limit splits
            // a longer run into several packets, since the count has to fit beside the packet-type
            // bit.
            while (i + length < count && length < TGA_MAX_PACKET_PIXELS && same(i, i + length))
                ++length;
            // The header holds the length less one, so a run of 3 stores 2, and the pixel follows
            // once.
            packets.push_back(static_cast<uint8_t>(TGA_RUN_PACKET | (length - 1)));
            packets.insert(packets.end(), pixels.begin() + i * pixelBytes,
                           pixels.begin() + (i + 1) * pixelBytes);
        } else {
            // A raw packet stops before a pixel that equals its successor, leaving that pair to
            // start a run. For A B B B it ends after A (header 0), and the next turn writes B as a
            // run of 3. The very last pixel has no successor and so joins the raw packet.
            while (i + length < count && length < TGA_MAX_PACKET_PIXELS &&
                   !(i + length + 1 < count && same(i + length, i + length + 1))) {
                ++length;
            }
            packets.push_back(static_cast<uint8_t>(length - 1));
            packets.insert(packets.end(), pixels.begin() + i * pixelBytes,
                           pixels.begin() + (i + length) * pixelBytes);
        }
        i += length;
    }
    return packets;
}

// One kind of test file, without its size and origin. A mapEntries of 0 means that the file has no
// colour map, and fileOf then ignores the two fields around it.
struct Layout {
    const char* name;
    uint8_t imageType;
    uint8_t pixelDepth;
    uint8_t attributeBits;
    uint16_t firstEntryIndex;  // colour-mapped files: the map's first index
    uint16_t mapEntries;
    uint8_t mapEntryBits;
};

// Colour-mapped files use indices from the first entry on only.
void keepIndicesInMap(Bytes& pixels, const Layout& layout) {
    // The remainder needs mapEntries above 0, which fileOf checks before the call. With first
    // index 5 and 40 entries, a byte of 200 becomes 5 + 0 = 5 and 39 becomes 44, the last valid
    // index. First index plus entries must stay within 256 for the cast to lose nothing.
    for (uint8_t& index : pixels)
        index = static_cast<uint8_t>(layout.firstEntryIndex + index % layout.mapEntries);
}

TgaFile fileOf(const Layout& layout, uint16_t width, uint16_t height, uint8_t originBits) {
    const uint32_t pixelBytes = layout.pixelDepth / 8u;
    const bool runLength = TgaIsRunLengthType(layout.imageType);
    TgaFile file;
    file.imageType = layout.imageType;
    file.pixelDepth = layout.pixelDepth;
    file.width = width;
    file.height = height;
    file.imageDescriptor = static_cast<uint8_t>(originBits | layout.attributeBits);
    // The seed takes in the origin, so the four files of a layout store different pixels.
    Bytes pixels = patternPixels(width, height, pixelBytes, layout.imageType * 7919u + originBits);
    if (layout.mapEntries > 0) {
        file.colorMapType = 1;
        file.firstEntryIndex = layout.firstEntryIndex;
        file.colorMapLength = layout.mapEntries;
        file.colorMapEntrySize = layout.mapEntryBits;
        // The map is made as a picture one row high, with one pixel per entry.
        file.colorMap =
            patternPixels(layout.mapEntries, 1, TgaBytesOfBits(layout.mapEntryBits), 99);
        // This has to come before the run-length step: afterwards the bytes would include packet
        // headers, which must not be changed.
        keepIndicesInMap(pixels, layout);
    }
    file.pixels = runLength ? runLengthPackets(pixels, pixelBytes) : pixels;
    return file;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    // Text mode would alter pixel bytes that happen to equal a newline on some platforms.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Runs parallel to kOriginNames: writeAll uses one index for both, so the order must match. 0 is
// bottom left.
const uint8_t kOrigins[] = {0, TGA_DESCRIPTOR_RIGHT_TO_LEFT, TGA_DESCRIPTOR_TOP_FIRST,
                            TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT};
const char* const kOriginNames[] = {"bl", "br", "tl", "tr"};

// Every layout of pixel data the examples turn into RGB, each in all four
// origins; and four large uncompressed files, one per origin, for the band reader.
int writeAll(const std::string& directory) {
    // The order matters, because the large files below pick their layouts by position.
    const Layout layouts[] = {
        {"mapped16", TGA_TYPE_COLOR_MAPPED, 8, 0, 5, 40, 16},
        {"mapped24_rle", TGA_TYPE_COLOR_MAPPED_RLE, 8, 0, 0, 256, 24},
        {"grey8", TGA_TYPE_GREY, 8, 0, 0, 0, 0},
        {"grey8_rle", TGA_TYPE_GREY_RLE, 8, 0, 0, 0, 0},
        {"greyalpha16", TGA_TYPE_GREY, 16, 8, 0, 0, 0},
        {"rgb16", TGA_TYPE_TRUE_COLOR, 16, 0, 0, 0, 0},
        {"rgb24", TGA_TYPE_TRUE_COLOR, 24, 0, 0, 0, 0},
        {"rgb24_rle", TGA_TYPE_TRUE_COLOR_RLE, 24, 0, 0, 0, 0},
        {"rgba32", TGA_TYPE_TRUE_COLOR, 32, 8, 0, 0, 0},
        {"rgba32_rle", TGA_TYPE_TRUE_COLOR_RLE, 32, 8, 0, 0, 0},
    };
    for (const Layout& layout : layouts) {
        for (size_t origin = 0; origin < 4; ++origin) {
            const std::string path =
                directory + "/" + layout.name + "_" + kOriginNames[origin] + ".tga";
            // A width of 37 is twelve groups of three and one pixel over, so rows do not end on a
            // full group. The directory must already exist, as opening a stream does not create
            // it.
            if (!writeFile(path, fileOf(layout, 37, 23, kOrigins[origin]).Build())) return 1;
        }
    }
    // Positions 6, 2, 5 and 8 are rgb24, grey8, rgb16 and rgba32. Each is paired with one origin,
    // which gives band_rgb24_bl.tga up to band_rgba32_tr.tga. At 1000 x 700 even the grey file
    // holds 700,000 pixel bytes.
    const Layout large[] = {layouts[6], layouts[2], layouts[5], layouts[8]};
    for (size_t origin = 0; origin < 4; ++origin) {
        const std::string path =
            directory + "/band_" + large[origin].name + "_" + kOriginNames[origin] + ".tga";
        if (!writeFile(path, fileOf(large[origin], 1000, 700, kOrigins[origin]).Build())) return 1;
    }
    return 0;
}

// ---- Comparing ----

// A binary PPM as the examples write it: "P6\nW H\n255\n" and RGB bytes.
bool readPpm(const std::string& path, int32_t& width, int32_t& height, Bytes& rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Reading 255 leaves the newline after it in the stream. Exactly one byte is dropped here,
    // since the first pixel bytes may themselves have the value of white space.
    in.get();
    if (!in || magic != "P6" || maxValue != 255) return false;
    // Stream-buffer iterators skip no white space, unlike formatted reading, so every pixel byte
    // arrives.
    rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return rgb.size() == size_t(width) * size_t(height) * 3;
}

// The first difference between the reference host's picture and the PPM, or "".
std::string difference(const FilterModule& module, const std::string& tga, const std::string& ppm) {
    ThreadContext host = FileSystemContext();
    RgbaImage reference;
    const TgaLoadOutcome loaded = LoadTga(module, host, tga, reference);
    if (!loaded.status.Ok()) return "the reference host cannot load it: " + loaded.status.message;
    int32_t width = 0;
    int32_t height = 0;
    Bytes rgb;
    if (!readPpm(ppm, width, height, rgb)) return ppm + " is no PPM picture of the expected size";
    // Equal sizes are required before the loops, which use the PPM's width and height to index
    // both pictures.
    if (width != reference.width || height != reference.height) {
        return "size " + std::to_string(width) + " x " + std::to_string(height) + ", reference " +
               std::to_string(reference.width) + " x " + std::to_string(reference.height);
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* expected = reference.Row(y) + size_t(x) * kRgbaBytes;
            const uint8_t* actual = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            // Only red, green and blue are compared; the reference's alpha has no counterpart in a
            // PPM. At width 37, pixel (2, 1) starts at byte (37 + 2) * 3 = 117 of the PPM data.
            if (!std::equal(actual, actual + 3, expected)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
            }
        }
    }
    return "";
}

int compareAll(int count, char** pairs) {
    // Loaded once and shared by all pairs.
    const FilterModule module(DefaultFilterModulePath());
    if (!module.Loaded()) {
        std::cerr << module.Status().message << "\n";
        return 1;
    }
    int failures = 0;
    // A last name without a partner is not compared here, but it makes the result below a failure.
    for (int i = 0; i + 1 < count; i += 2) {
        const std::string problem = difference(module, pairs[i], pairs[i + 1]);
        if (!problem.empty()) {
            std::cerr << pairs[i] << " against " << pairs[i + 1] << ": " << problem << "\n";
            ++failures;
        }
    }
    std::cout << count / 2 - failures << " of " << count / 2
              << " pictures as the reference host loads them\n";
    // Three names with a matching first pair print "1 of 1" and still give 1, as does an empty
    // list, so a script that passes no files does not pass the check.
    return failures == 0 && count > 0 && count % 2 == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 3) return writeAll(argv[2]);
    // With no names after the command, the count is 0 and the pair loop reads nothing from argv.
    if (command == "compare") return compareAll(argc - 2, argv + 2);
    std::cerr << "usage: example_check write DIR | compare IN.tga OUT.ppm ...\n";
    // Wrong usage gives 2, apart from the 1 of a failed write or comparison.
    return 2;
}
