#include "bench/real_pictures.h"

#include <filesystem>

#include "bench/process_timing.h"

namespace {

// Sizes from 2560 x 1600 to 8192 x 4096; two with alpha. Each kind deflates
// best its own way (see host/png/png_image_data.cpp): photographs, drawn
// illustrations, illustrations of soft gradients under JPEG's fine grain,
// flat pixel art, a grey texture tiled (as game backgrounds are made).
struct Source {
    const char* path;
    const char* name = nullptr;  // nullptr: the wallpaper's name
    const char* shaping = "";    // as RealPictureSource has it
};
constexpr const char* kTiledTexture =
    "tile = picture.convert('L').crop((1024, 512, 1536, 1024))\n"
    "picture = Image.new('L', (8192, 4096))\n"
    "for x in range(0, 8192, 512):\n"
    "    for y in range(0, 4096, 512):\n"
    "        picture.paste(tile, (x, y))\n";
constexpr Source kSources[] = {
    {"/usr/share/wallpapers/SafeLanding/contents/images/5120x2880.jpg"},  // photographs
    {"/usr/share/wallpapers/Volna/contents/images/5120x2880.jpg"},
    {"/usr/share/wallpapers/Path/contents/images/2560x1600.jpg"},
    {"/usr/share/wallpapers/Altai/contents/images/5120x2880.png"},  // illustrations
    {"/usr/share/wallpapers/MilkyWay/contents/images/5120x2880.png"},
    {"/usr/share/wallpapers/Canopee/contents/images/3840x2160.png"},
    {"/usr/share/wallpapers/Patak/contents/images/5120x2880.png"},  // with alpha
    {"/usr/share/wallpapers/IceCold/contents/images/5120x2880.png"},
    {"/usr/share/backgrounds/gnome/pixels-l.webp"},                // 4096 x 4096 pixel art
    {"/usr/share/wallpapers/Flow/contents/images/5120x2880.jpg"},  // soft gradients
    {"/usr/share/wallpapers/Shell/contents/images/5120x2880.jpg"},
    // 512 x 512 of Path in grey, 16 x 8 times
    {"/usr/share/wallpapers/Path/contents/images/2560x1600.jpg", "PathTiled", kTiledTexture},
};

// Grey stays grey, one byte a pixel; other pictures become RGB or RGBA.
constexpr const char* kPillowConvert =
    "if picture.mode != 'L':\n"
    "    picture = picture.convert('RGBA' if 'A' in picture.getbands() else 'RGB')\n"
    "picture.save(sys.argv[2], compression='tga_rle' if sys.argv[4] == 'rle' else None)\n"
    "picture.save(sys.argv[3])\n";

// "Path" from .../wallpapers/Path/contents/..., "pixels-l" from a file name.
std::string nameOf(const std::filesystem::path& source) {
    // Three steps up from SafeLanding/contents/images/5120x2880.jpg is SafeLanding. The file name
    // would not do, as many wallpapers share 5120x2880.
    const std::string folder = source.parent_path().parent_path().parent_path().filename();
    return source.string().find("/wallpapers/") != std::string::npos ? folder
                                                                     : source.stem().string();
}

}  // namespace

std::string PillowPictureOf(const RealPictureSource& source) {
    return "import sys\nfrom PIL import Image\npicture = Image.open(sys.argv[1])\n" +
           source.shaping;
}

std::vector<RealPictureSource> InstalledRealPictureSources() {
    std::vector<RealPictureSource> sources;
    for (const Source& source : kSources) {
        if (!std::filesystem::exists(source.path)) continue;
        sources.push_back({source.name != nullptr ? source.name : nameOf(source.path), source.path,
                           source.shaping != nullptr ? source.shaping : ""});
    }
    return sources;
}

std::vector<RealPicture> PrepareRealPictures(const std::string& directory) {
    std::vector<RealPicture> pictures;
    for (const RealPictureSource& source : InstalledRealPictureSources()) {
        RealPicture picture;
        picture.name = source.name;
        picture.tga = directory + "/" + picture.name + ".tga";
        picture.png = directory + "/" + picture.name + ".png";
        picture.runLength = pictures.size() % 2 == 1;
        SecondsToRun({"/usr/bin/python3", "-c", PillowPictureOf(source) + kPillowConvert,
                      source.path, picture.tga, picture.png, picture.runLength ? "rle" : "raw"});
        pictures.push_back(picture);
    }
    return pictures;
}
