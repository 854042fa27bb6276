/*
 * Generates the benchmark's pictures, has the filter module save them as TGA files in a fresh
 * temporary directory, and keeps each file's bytes in memory too. MakeWorkload sets the directory
 * and the two pictures first, since saved builds its paths from the one and encodes the others.
 * Failures go to FailBench. The directory stays on disk until RemoveWorkload is called.
 */
#include "bench/workload.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/disk_files.h"
#include "bench/pictures.h"
#include "host/files/host_files.h"
#include "host/png/palette_quantizer.h"
#include "host/tga/tga_saver.h"

using namespace tgahost;

namespace {

// "24-bit raw", "32-bit RLE".
std::string kindLabel(int32_t bitsPerPixel, bool runLength) {
    return std::to_string(bitsPerPixel) + (runLength ? "-bit RLE" : "-bit raw");
}

// The path comes from depth and kind alone, as in 24-rle.tga, so a second file with the same pair
// would replace the first.
EncodedFile saved(const Workload& workload, const RgbaImage& picture, int32_t bitsPerPixel,
                  bool runLength) {
    EncodedFile file;
    file.label = bitsPerPixel == 8 ? "8-bit colour-mapped" : kindLabel(bitsPerPixel, runLength);
    file.bitsPerPixel = bitsPerPixel;
    file.runLength = runLength;
    file.path = workload.directory + "/" + std::to_string(bitsPerPixel) +
                (runLength ? "-rle.tga" : "-raw.tga");
    TgaSaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    options.runLength = runLength;
    options.quantize = QuantizeToPalette;
    ThreadContext host = FileSystemContext();
    if (!SaveTga(Filter(), host, picture, file.path, options).status.Ok()) {
        FailBench("cannot write " + file.path);
    }
    // Read back from disk, so the copy in memory has the bytes of the file at path.
    file.content = HeldContent(WholeFile(file.path));
    return file;
}

}  // namespace

// The module is loaded on the first call and shared by later ones; C++ runs that initialisation
// once even if threads race to it.
const FilterModule& Filter() {
    static const FilterModule module(DefaultFilterModulePath());
    if (!module.Loaded()) FailBench("cannot load the module: " + module.Status().message);
    return module;
}

std::unique_ptr<Workload> MakeWorkload() {
    auto workload = std::make_unique<Workload>();
    char pattern[] = "/tmp/tgafilter-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) FailBench("cannot make a temporary directory");
    workload->directory = pattern;
    workload->opaque = BandedPicture(kPictureSide, kPictureSide, false);
    workload->translucent = BandedPicture(kPictureSide, kPictureSide, true);
    for (const int32_t bits : {24, 32}) {
        for (const bool runLength : {false, true}) {
            workload->files.push_back(
                saved(*workload, workload->PictureFor(bits), bits, runLength));
        }
    }
    workload->files.push_back(
        saved(*workload, FewColourPicture(kPictureSide, kPictureSide), 8, false));
    return workload;
}

void RemoveWorkload(const Workload& workload) {
    std::filesystem::remove_all(workload.directory);
}

// The pointers lead into files, so they hold only while the workload lives and files is not
// resized.
std::vector<const EncodedFile*> Workload::TrueColourFiles() const {
    std::vector<const EncodedFile*> trueColour;
    for (const EncodedFile& file : files) {
        if (file.bitsPerPixel != 8) trueColour.push_back(&file);
    }
    return trueColour;
}
