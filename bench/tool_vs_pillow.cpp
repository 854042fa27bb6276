// tgatool against Pillow as whole processes, start-up included, the two
// programs taking turns so that both see the same machine: an 8000 x 8000
// 24-bit TGA to PNG (Pillow's defaults), and that PNG to a run-length TGA.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/pictures.h"
#include "bench/process_timing.h"
#include "bench/sections.h"
#include "host/files/host_files.h"
#include "host/tga/tga_saver.h"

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

struct Contest {
    std::vector<std::string> tool;
    std::vector<std::string> pillow;
};

struct Times {
    double tool;
    double pillow;
};

double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

Times interleaved(const Contest& contest) {
    std::vector<double> tool, pillow;
    for (int run = 0; run < kRuns; ++run) {
        tool.push_back(SecondsToRun(contest.tool));
        pillow.push_back(SecondsToRun(contest.pillow));
    }
    return Times{median(tool), median(pillow)};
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
    if (SaveTga(Filter(), host, BandedPicture(kSide, kSide, false), tga, options).result !=
        RESULT_SUCCESS) {
        std::abort();
    }
    const std::string tgatool = ProgramDirectory() + "/tgatool";

    const std::string toolPng = dir + "/tool.png", pillowPng = dir + "/pillow.png";
    const Times toPng = interleaved(
        {{tgatool, "decode", tga, toolPng}, {kPython, "-c", kPillowToPng, tga, pillowPng}});
    const std::string section = "6 tgatool vs Pillow";
    table.Add(section, "8000 x 8000 24-bit TGA to PNG", Measure::Milliseconds, toPng.tool,
              toPng.pillow, 3.0);
    table.Add(section, "PNG size", Measure::Bytes, sizeOf(toolPng), sizeOf(pillowPng), 1.15);

    // Both read the PNG Pillow wrote, an RGB one.
    const std::string toolTga = dir + "/tool-rle.tga", pillowTga = dir + "/pillow-rle.tga";
    const Times toTga =
        interleaved({{tgatool, "encode", pillowPng, toolTga, "--depth", "24", "--rle"},
                     {kPython, "-c", kPillowToRunLengthTga, pillowPng, pillowTga}});
    table.Add(section, "PNG to 24-bit RLE TGA", Measure::Milliseconds, toTga.tool, toTga.pillow,
              1.5);
    table.Add(section, "RLE TGA size", Measure::Bytes, sizeOf(toolTga), sizeOf(pillowTga), 0);
}
