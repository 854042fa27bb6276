// tgatool against Pillow and ImageMagick on real pictures, whole processes
// taking turns; the floors under tgatool's own work; what each PNG level
// costs and saves. Figures over the pictures are geometric means, so that
// the ratio of two is the geometric mean of the pictures' ratios.
//
// Neither Pillow nor ImageMagick syncs what it writes, so tgatool is held
// to them with --no-sync, the same work; what its default sync costs on
// top is a line of its own.
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/disk_files.h"
#include "bench/process_timing.h"
#include "bench/real_pictures.h"
#include "bench/sections.h"
#include "host/png/png_file.h"
#include "host/png/png_image_data.h"

using namespace tgahost;

namespace {

// Odd, so that the middle of the sorted times is one measured run.
constexpr int kRuns = 3;
constexpr const char* kPython = "/usr/bin/python3";
// ImageMagick 6 by its full path: something else may be first on PATH.
constexpr const char* kMagick = "/usr/bin/convert";
// With -c, sys.argv[1] is the input and sys.argv[2] the output, whose extension picks the format.
// Only a sole further argument "rle" turns on compression; "raw" or none leaves Pillow's default.
constexpr const char* kPillowSave =
    "import sys\nfrom PIL import Image\n"
    "extra = {'compression': 'tga_rle'} if sys.argv[3:] == ['rle'] else {}\n"
    "Image.open(sys.argv[1]).save(sys.argv[2], **extra)\n";
const std::string kSection = "8 real pictures";

// Averages logarithms, so 2 and 8 give 4. The values must be positive, and an empty list would
// give not a number; AddRealPictureLines returns before that when there are no pictures.
double geometricMean(const std::vector<double>& values) {
    double logs = 0;
    for (const double value : values) logs += std::log(value);
    return std::exp(logs / static_cast<double>(values.size()));
}

// One figure of ours and one of a reference for each picture.
struct Pairs {
    // The three lists run in step: one index means the same picture in each, which addWorst relies
    // on to find the name.
    std::vector<double> ours, reference;
    std::vector<std::string> names;

    void Add(const std::string& name, double our, double theirs) {
        names.push_back(name);
        ours.push_back(our);
        reference.push_back(theirs);
    }
    // The pictures' ratios, as the table computes them.
    std::vector<double> Ratios(Measure measure) const {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            // Sizes divide ours by the reference, times the reference by ours: 2 s against 8 s
            // gives 4.
            ratios.push_back(measure == Measure::Bytes ? ours[i] / reference[i]
                                                       : reference[i] / ours[i]);
        }
        return ratios;
    }
};

// "(each 4.1 to 7.7)"
std::string range(const std::vector<double>& ratios) {
    // The smallest and largest are dereferenced directly, so ratios must hold at least one value.
    char text[64];
    std::snprintf(text, sizeof text, " (each %.2f to %.2f)",
                  *std::min_element(ratios.begin(), ratios.end()),
                  *std::max_element(ratios.begin(), ratios.end()));
    return text;
}

void addMean(RatioTable& table, const std::string& what, Measure measure, const Pairs& pairs,
             double target) {
    table.Add(kSection, what + range(pairs.Ratios(measure)), measure, geometricMean(pairs.ours),
              geometricMean(pairs.reference), target);
}

// The picture whose ratio is worst, held to its own target.
void addWorst(RatioTable& table, const std::string& what, Measure measure, const Pairs& pairs,
              double target) {
    const std::vector<double> ratios = pairs.Ratios(measure);
    // The worst is the largest ratio for sizes but the smallest for times; of equals, the first
    // picture is named. The table then gets that picture's own two figures, not means.
    const auto worst = static_cast<std::size_t>(
        (measure == Measure::Bytes ? std::max_element(ratios.begin(), ratios.end())
                                   : std::min_element(ratios.begin(), ratios.end())) -
        ratios.begin());
    table.Add(kSection, what + " (" + pairs.names[worst] + ")", measure, pairs.ours[worst],
              pairs.reference[worst], target);
}

double sizeOf(const std::string& path) {
    // Throws if the file is missing, so a conversion that left no output cannot enter the means.
    return static_cast<double>(std::filesystem::file_size(path));
}

// Wall-clock time, like that of the whole processes these floors are set against.
template <typename Work>
double medianSeconds(const Work& work) {
    std::vector<double> seconds;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Reading one file's bytes and writing another's: all a conversion must do.
double ioFloor(const std::string& input, const std::string& output, const std::string& scratch) {
    // Read before the clock starts: a conversion has to write these bytes but not read them, so
    // only reading the input and writing the scratch file are timed.
    const Bytes written = WholeFile(output);
    return medianSeconds([&] {
        const Bytes read = WholeFile(input);
        std::FILE* out = std::fopen(scratch.c_str(), "wb");
        // Buffered bytes may reach the file only at fclose, so its result counts as well. Testing
        // read also makes use of the input just read.
        if (out == nullptr ||
            std::fwrite(written.data(), 1, written.size(), out) != written.size() ||
            std::fclose(out) != 0 || read.empty()) {
            FailBench("cannot write " + scratch);
        }
    });
}

uint32_t bigEndian(const uint8_t* p) {
    // Widened before the shift, since a byte of 128 or more shifted by 24 would not fit a signed
    // int. The bytes 0, 0, 2, 128 give 640.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// An 8-bit, non-interlaced PNG's IDAT stream and the size of its filtered rows.
struct ImageStream {
    Bytes deflated;
    std::size_t rowBytes = 0;  // filtered, with the filter byte
    std::size_t rows = 0;
};

ImageStream imageStream(const std::string& path) {
    const Bytes png = WholeFile(path);
    // A chunk frames its data with a 4-byte length, a 4-byte type and a 4-byte checksum, 12 bytes
    // in all. The header chunk comes first, which puts the width at byte 16, the height at 20 and
    // the colour type at 25.
    constexpr std::size_t kSignatureBytes = 8, kChunkFrameBytes = 12;
    // Indexed by PNG colour type: 0 is grey, 2 RGB, 4 grey with alpha and 6 RGBA.
    constexpr int kChannelsOfColourType[] = {1, 0, 3, 0, 2, 0, 4};
    ImageStream stream;
    // One byte a channel plus the filter byte: 640 RGB pixels make 640 * 3 + 1 = 1921 bytes.
    stream.rowBytes = bigEndian(&png[16]) * kChannelsOfColourType[png[25]] + 1;
    stream.rows = bigEndian(&png[20]);
    for (std::size_t at = kSignatureBytes; at + kChunkFrameBytes <= png.size();) {
        const uint32_t length = bigEndian(&png[at]);
        // The image data may be split over several IDAT chunks; joined in file order they form a
        // single zlib stream. Other chunks are stepped over by their length.
        if (std::equal(png.begin() + at + 4, png.begin() + at + 8, "IDAT")) {
            stream.deflated.insert(stream.deflated.end(), png.begin() + at + 8,
                                   png.begin() + at + 8 + length);
        }
        at += kChunkFrameBytes + length;
    }
    return stream;
}

// The filtered rows, inflated by ISA-L as tgatool's PNG reader inflates them.
Bytes inflated(const ImageStream& stream) {
    // Exactly the size the header promises, so that room left over afterwards shows a stream that
    // ended too early.
    Bytes rows(stream.rowBytes * stream.rows);
    inflate_state state;
    isal_inflate_init(&state);
    // The data carries zlib's header and checksum, not bare deflate.
    state.crc_flag = ISAL_ZLIB;
    // The library's field is not const, hence the cast; the input is only read. Both byte counts
    // are 32 bits wide, so the data must stay below 4 GiB.
    state.next_in = const_cast<uint8_t*>(stream.deflated.data());
    state.avail_in = static_cast<uint32_t>(stream.deflated.size());
    state.next_out = rows.data();
    state.avail_out = static_cast<uint32_t>(rows.size());
    if (isal_inflate(&state) != ISAL_DECOMP_OK || state.avail_out != 0) {
        FailBench("cannot inflate a PNG's image data");
    }
    return rows;
}

// zlib alone deflating what tgatool deflated, band by band on one thread.
double deflateFloor(const std::string& toolPng) {
    // Inflating the tool's own PNG yields the rows as it filtered them, so zlib is timed on the
    // same input and filtering stays out of the figure.
    const ImageStream stream = imageStream(toolPng);
    const Bytes rows = inflated(stream);
    // Bands hold whole rows. If kPngBandBytes were 100000, rows of 1921 bytes would go 52 to a
    // band, 99892 bytes; a row longer than the limit still gets a band of its own.
    const std::size_t bandBytes =
        std::max<std::size_t>(1, kPngBandBytes / stream.rowBytes) * stream.rowBytes;
    std::vector<Bytes> bands;
    for (std::size_t at = 0; at < rows.size(); at += bandBytes) {
        // The last band takes what is left. Cutting the bands copies them, so it is done before
        // the timing starts.
        bands.emplace_back(rows.begin() + at, rows.begin() + std::min(rows.size(), at + bandBytes));
    }
    return medianSeconds([&] {
        Bytes deflated;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            // Bands go in order into one output that starts empty in each run, and the last of
            // them is flagged as the end.
            if (!DeflatePngBand(bands[i], kRunMatchingLevel, i + 1 == bands.size(), deflated)) {
                FailBench("cannot deflate a band");
            }
        }
    });
}

// ISA-L alone inflating the PNG tgatool reads.
double inflateFloor(const std::string& png) {
    const ImageStream stream = imageStream(png);
    // The file is read and its chunks joined beforehand; the time covers inflating and allocating
    // the rows, which are then dropped.
    return medianSeconds([&] { inflated(stream); });
}

}  // namespace

// Converts every picture in both directions with each program, gathers pairs of figures, and adds
// the summary lines once all are done. A last pass tries the PNG levels. Its files go into a
// subdirectory of the workload's, so the workload must still exist.
void AddRealPictureLines(const Workload& workload, RatioTable& table) {
    const std::string dir = workload.directory + "/real";
    std::filesystem::create_directories(dir);
    const std::vector<RealPicture> pictures = PrepareRealPictures(dir);
    if (pictures.empty()) {
        std::fprintf(stderr, "bench: no real pictures installed; scripts/bench.sh installs them\n");
        return;
    }
    const std::string tgatool = ProgramDirectory() + "/tgatool";
    const std::string toolPng = dir + "/tool.png", otherPng = dir + "/other.png";
    const std::string toolTga = dir + "/tool.tga", otherTga = dir + "/other.tga";
    const std::string scratch = dir + "/floor";

    Pairs toPngPillow, toPngMagick, toPngOneThread, sizePillow, toTgaPillow, toTgaMagick;
    Pairs ioToPng, codecToPng, ioToTga, codecToTga, syncedToPng, syncedToTga;
    // Pillow's times by picture index, kept so that the level pass below need not run Pillow
    // again.
    std::vector<double> pillowToPng;
    for (const RealPicture& picture : pictures) {
        std::fprintf(stderr, "  %s\n", picture.name.c_str());
        // The results keep the order of the commands: 0 is tgatool, 1 tgatool on one thread, 2
        // Pillow, 3 ImageMagick, 4 tgatool with its sync. Changing the list means changing the
        // indices below.
        const std::vector<double> toPng =
            InterleavedMedians({{tgatool, "decode", "--no-sync", picture.tga, toolPng},
                                {tgatool, "decode", "--no-sync", "-j", "1", picture.tga, toolPng},
                                {kPython, "-c", kPillowSave, picture.tga, otherPng},
                                // Upright, as the others write it: ImageMagick 6
                                // keeps a bottom-first file's rows in stored order.
                                {kMagick, picture.tga, "-auto-orient", otherPng},
                                {tgatool, "decode", picture.tga, toolPng}},
                               kRuns);
        toPngPillow.Add(picture.name, toPng[0], toPng[2]);
        toPngMagick.Add(picture.name, toPng[0], toPng[3]);
        toPngOneThread.Add(picture.name, toPng[1], toPng[2]);
        // The synced time stands as ours, so 1.0 s against 0.8 s without sync shows as 0.8.
        syncedToPng.Add(picture.name, toPng[4], toPng[0]);
        pillowToPng.push_back(toPng[2]);
        // Measured against picture.png because otherPng is written by Pillow and ImageMagick in
        // turn.
        sizePillow.Add(picture.name, sizeOf(toolPng), sizeOf(picture.png));
        // Both floors read toolPng, so they must follow the conversions. They run on one thread
        // and are therefore set against the -j 1 time: a floor of 0.2 s under 1.0 s gives 0.2, its
        // share.
        ioToPng.Add(picture.name, toPng[1], ioFloor(picture.tga, toolPng, scratch));
        codecToPng.Add(picture.name, toPng[1], deflateFloor(toolPng));

        const std::string rle = picture.runLength ? "rle" : "raw";
        std::vector<std::string> tool = {tgatool, "encode", picture.png, toolTga};
        std::vector<std::string> magick = {kMagick, picture.png, otherTga};
        if (picture.runLength) {
            tool.push_back("--rle");
            // Inserted after the input and before the output name, since ImageMagick applies a
            // setting to what is written after it.
            magick.insert(magick.begin() + 2, {"-compress", "RLE"});
        }
        // A copy, so that tool itself keeps the default sync and can be timed as the fourth
        // command.
        std::vector<std::string> unsynced = tool;
        unsynced.push_back("--no-sync");
        // Here 0 is tgatool without sync, 1 Pillow, 2 ImageMagick and 3 tgatool with sync.
        const std::vector<double> toTga = InterleavedMedians(
            {unsynced, {kPython, "-c", kPillowSave, picture.png, otherTga, rle}, magick, tool},
            kRuns);
        toTgaPillow.Add(picture.name, toTga[0], toTga[1]);
        toTgaMagick.Add(picture.name, toTga[0], toTga[2]);
        syncedToTga.Add(picture.name, toTga[3], toTga[0]);
        ioToTga.Add(picture.name, toTga[0], ioFloor(picture.png, toolTga, scratch));
        codecToTga.Add(picture.name, toTga[0], inflateFloor(picture.png));
    }

    const std::string count = std::to_string(pictures.size()) + " pictures, ";
    // A target of 5.0 asks that Pillow take five times as long on the geometric mean; lines with 0
    // are shown for information only.
    addMean(table, count + "TGA to PNG vs Pillow", Measure::Milliseconds, toPngPillow, 5.0);
    addMean(table, count + "TGA to PNG vs ImageMagick", Measure::Milliseconds, toPngMagick, 0);
    addMean(table, count + "TGA to PNG on one thread (-j 1) vs Pillow", Measure::Milliseconds,
            toPngOneThread, 0);
    addMean(table, count + "PNG size vs Pillow", Measure::Bytes, sizePillow, 0);
    // Held picture by picture: even the worst PNG may be at most a tenth larger than its
    // reference.
    addWorst(table, "largest PNG vs Pillow", Measure::Bytes, sizePillow, 1.10);
    addMean(table, count + "PNG to TGA vs Pillow", Measure::Milliseconds, toTgaPillow, 2.5);
    addWorst(table, "slowest PNG to TGA vs Pillow", Measure::Milliseconds, toTgaPillow, 2.0);
    addMean(table, count + "PNG to TGA vs ImageMagick", Measure::Milliseconds, toTgaMagick, 4.0);
    // Where tgatool stands between the floors: the share of its time they take.
    addMean(table, "TGA to PNG -j 1 against the I/O floor", Measure::Milliseconds, ioToPng, 0);
    addMean(table, "TGA to PNG -j 1 against zlib deflating its data", Measure::Milliseconds,
            codecToPng, 0);
    addMean(table, "PNG to TGA against the I/O floor", Measure::Milliseconds, ioToTga, 0);
    addMean(table, "PNG to TGA against ISA-L inflating its data", Measure::Milliseconds, codecToTga,
            0);
    addMean(table, "TGA to PNG synced (the default) vs --no-sync", Measure::Milliseconds,
            syncedToPng, 0);
    addMean(table, "PNG to TGA synced (the default) vs --no-sync", Measure::Milliseconds,
            syncedToTga, 0);

    // Each level once a picture, on one thread, against Pillow's time and size.
    for (const int level : {0, 1, 2, 3, 6, 9}) {
        Pairs time, size;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // A single run, set against a median of several for Pillow. Every level writes the
            // same toolPng, so its size must be taken before the next command starts.
            const double seconds =
                SecondsToRun({tgatool, "decode", "--no-sync", "-j", "1", "--png-level",
                              std::to_string(level), pictures[i].tga, toolPng});
            time.Add(pictures[i].name, seconds, pillowToPng[i]);
            size.Add(pictures[i].name, sizeOf(toolPng), sizeOf(pictures[i].png));
        }
        const std::string what = "--png-level " + std::to_string(level) + " -j 1, ";
        addMean(table, what + "time vs Pillow", Measure::Milliseconds, time, 0);
        addMean(table, what + "size vs Pillow", Measure::Bytes, size, 0);
    }
}
