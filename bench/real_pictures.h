// Photographs and illustrations from Debian's wallpaper packages (which
// scripts/bench.sh installs), and a grey texture tiled from one of them,
// made into the files the tools convert.
#ifndef TGAFILTER_BENCH_REAL_PICTURES_H
#define TGAFILTER_BENCH_REAL_PICTURES_H

#include <string>
#include <vector>

struct RealPicture {
    std::string name;  // "Path", the wallpaper's name
    std::string tga;   // Pillow's TGA of it: 8, 24 or 32 bits, run-length every other one
    std::string png;   // Pillow's PNG of it, at Pillow's defaults
    bool runLength;
};

// A picture's name ("Path", the wallpaper's name) and its source file.
struct RealPictureSource {
    std::string name;
    std::string path;
    std::string shaping;  // Python making `picture` of the file opened; empty for the file
};

// Python opening the file named by sys.argv[1] as `picture`, shaped as the
// source says.
std::string PillowPictureOf(const RealPictureSource& source);

// The pictures among the benchmark's sources that are installed.
std::vector<RealPictureSource> InstalledRealPictureSources();

// Each installed picture converted by Pillow into directory; the ones not
// installed are left out.
std::vector<RealPicture> PrepareRealPictures(const std::string& directory);

#endif  // TGAFILTER_BENCH_REAL_PICTURES_H
