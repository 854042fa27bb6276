#include "host/tga/tga_origin.h"
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

using namespace tgahost;

namespace tgatool {

CLI::App* AddEncodeCommand(CLI::App& app, EncodeOptions& options) {
    CLI::App* encode = app.add_subcommand("encode", "read PNG or TGA files and write them as TGA");
    AddFileArguments(*encode, options.files);
    AddRecursiveOption(*encode, options.files.recursive,
                       "encode the .png, .jpg, .jpeg and .tga files (any case; .tga ones with "
                       "-o DIR only)",
                       true);
    encode
        ->add_option(
            "--depth",
            "bits per pixel: 8, 16, 24 or 32 (default: a TGA input's own, 16 for 15; else 32 "
            "with alpha, 8 for grey, else 24)")
        ->type_name("D")
        ->check(Accepting("one of 8, 16, 24, 32",
                          [](const std::string& text) {
                              return text == "8" || text == "16" || text == "24" || text == "32";
                          }))
        ->each([&options](const std::string& text) { options.depth = std::stoi(text); });
    CLI::Option* rle = encode->add_flag_callback(
        "--rle", [&options] { options.runLength = true; },
        "run-length encode the pixels (default: as a TGA input is, else raw)");
    encode
        ->add_flag_callback(
            "--raw", [&options] { options.runLength = false; }, "store the pixels uncompressed")
        ->excludes(rle);
    const std::string origins = NameList(TgaOriginNames());
    encode->add_option("--origin")
        ->description("first stored pixel: " + origins + " (default: a TGA input's own, else " +
                      TgaOriginName(TgaOrigin::BottomLeft) + ")")
        ->type_name("O")
        ->check(Accepting("one of " + origins,
                          [](const std::string& text) {
                              TgaOrigin ignored;
                              return ParseTgaOrigin(text, ignored);
                          }))
        ->each([&options](const std::string& text) {
            TgaOrigin origin;
            if (ParseTgaOrigin(text, origin)) options.origin = origin;
        });
    AddAlphaOption(*encode, options.alpha);
    encode->add_flag("--tga1", options.tga1,
                     "write a bare TGA 1.0 file: no extension area and footer");
    encode->add_flag("--strip", options.strip,
                     "carry nothing of a TGA input's image ID and extension area");
    AddExamples(
        *encode,
        {{"tgatool encode x.png", "writes x.tga: 32 bits with alpha, else 24"},
         {"tgatool encode --rle --origin top-left x.png y.tga", "run-length, top row first"},
         {"tgatool encode -r -o tga pictures", "the tree of pictures/ under tga/"},
         {"tgatool encode --depth 8 x.png", "8 bits: a palette of up to 256 colours"}});
    return encode;
}

}  // namespace tgatool
