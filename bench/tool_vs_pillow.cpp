// tgatool against Pillow as whole processes, start-up included, the two
// programs taking turns so that both see the same machine: an 8000 x 8000
// 24-bit TGA to PNG (Pillow's defaults), and that PNG to a run-length TGA.
// tgatool runs with --no-sync: Pillow does not sync what it writes either.
//
// PNG to TGA: the image data is inflated by ISA-L on a thread of its own
// while libpng unfilters the rows; the rows of a bottom-up TGA cannot be
// written before the PNG's last row is read, so the module's save follows
// the read instead of overlapping it.
//
// Eight threads against one: the TGA's rows are loaded and the PNG deflated
// in bands on all eight; what stays on one thread (the scan that chooses the
// PNG's colour type, the chunk checksums and writes, freeing the picture)
// bounds the figure, and on a machine loaded by other work the eight threads
// do not get eight cores.
#include <cstdlib>
#include <filesystem>

#include "bench/pictures.h"
#include "bench/process_timing.h"
#include "bench/sections.h"
#include "host/files/host_files.h"
#include "host/tga/tga_saver.h"

using namespace tgahost;

namespace {

constexpr int32_t kSide = 8000;
constexpr int kRuns = 3;

// Debian's Python, the one python3-pil is installed for.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kPillowToPng =
    "import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).save(sys.argv[2])\n";
constexpr const char* kPillowToRunLengthTga =
    "import sys\nfrom PIL import Image\n"
    "Image.open(sys.argv[1]).save(sys.argv[2], compression='tga_rle')\n";

// The median seconds of the tool's command and of Pillow's, taking turns.
struct Times {
    double tool;
    double pillow;
};

Times interleaved(const std::vector<std::string>& tool, const std::vector<std::string>& pillow) {
    const std::vector<double> medians = InterleavedMedians({tool, pillow}, kRuns);
    return Times{medians[0], medians[1]};
}

double sizeOf(const std::string& path) {
    return static_cast<double>(std::filesystem::file_size(path));
}

}  // namespace

void AddToolLines(const Workload& workload, RatioTable& table) {
    const std::string& dir = workload.directory;
    const std::string tga = dir + "/tool-input.tga";
    TgaSaveOptions options;
    ThreadContext host = FileSystemContext();
    if (!SaveTga(Filter(), host, BandedPicture(kSide, kSide, false), tga, options).status.Ok()) {
        std::abort();
    }
    const std::string tgatool = ProgramDirectory() + "/tgatool";

    const std::string toolPng = dir + "/tool.png", pillowPng = dir + "/pillow.png";
    const Times toPng = interleaved({tgatool, "decode", "--no-sync", tga, toolPng},
                                    {kPython, "-c", kPillowToPng, tga, pillowPng});
    const std::string section = "6 tgatool vs Pillow";
    table.Add(section, "8000 x 8000 24-bit TGA to PNG", Measure::Milliseconds, toPng.tool,
              toPng.pillow, 3.0);
    table.Add(section, "PNG size", Measure::Bytes, sizeOf(toolPng), sizeOf(pillowPng), 1.15);

    // Both read the PNG Pillow wrote, an RGB one.
    const std::string toolTga = dir + "/tool-rle.tga", pillowTga = dir + "/pillow-rle.tga";
    const Times toTga =
        interleaved({tgatool, "encode", "--no-sync", pillowPng, toolTga, "--depth", "24", "--rle"},
                    {kPython, "-c", kPillowToRunLengthTga, pillowPng, pillowTga});
    table.Add(section, "PNG to 24-bit RLE TGA", Measure::Milliseconds, toTga.tool, toTga.pillow,
              1.5);
    table.Add(section, "RLE TGA size", Measure::Bytes, sizeOf(toolTga), sizeOf(pillowTga), 0);

    // One picture loaded and its PNG deflated in bands on eight threads against one.
    const std::vector<double> threads =
        InterleavedMedians({{tgatool, "decode", "--no-sync", "-j", "1", tga, toolPng},
                            {tgatool, "decode", "--no-sync", "-j", "8", tga, toolPng}},
                           kRuns);
    table.Add("7 one picture on 8 threads", "8000 x 8000 24-bit TGA to PNG, -j 8 vs -j 1",
              Measure::Milliseconds, threads[1], threads[0], 4.0);
}
