// What every section of the benchmark works on, made once per run: the
// module, the generated pictures and the files the module writes of them,
// held in memory and on disk in a temporary directory.
#ifndef TGAFILTER_BENCH_WORKLOAD_H
#define TGAFILTER_BENCH_WORKLOAD_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/content_files.h"
#include "host/module/filter_module.h"
#include "host/picture/rgba_image.h"

constexpr int32_t kPictureSide = 4096;

// What the reference host asks fltLoad to read through; the module reads
// run-length data through at most kRunLengthReadBytes whatever is asked.
constexpr uint32_t kHostReadBytes = 64 * 1024;
constexpr uint32_t kRunLengthReadBytes = 8 * 1024;

struct EncodedFile {
    std::string label;  // "24-bit raw", ...
    int32_t bitsPerPixel;
    bool runLength;
    std::string path;  // on disk
    std::shared_ptr<const FileContent> content;
};

struct Workload {
    std::string directory;
    tgahost::RgbaImage opaque;       // written at 24 bits
    tgahost::RgbaImage translucent;  // written at 32 bits
    // 24-bit raw, 24-bit RLE, 32-bit raw, 32-bit RLE, 8-bit colour-mapped.
    std::vector<EncodedFile> files;

    const tgahost::RgbaImage& PictureFor(int32_t bitsPerPixel) const {
        return bitsPerPixel == 32 ? translucent : opaque;
    }
    // The files of 24 and 32 bits, the kinds measured against a floor or an encoder.
    std::vector<const EncodedFile*> TrueColourFiles() const;
};

const tgahost::FilterModule& Filter();

// Generates the pictures and files in a new temporary directory; aborts
// when anything fails, as no figure would mean anything.
std::unique_ptr<Workload> MakeWorkload();
void RemoveWorkload(const Workload& workload);

#endif  // TGAFILTER_BENCH_WORKLOAD_H
