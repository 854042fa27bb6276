#include "host/tga/tga_origin.h"
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

using namespace tgahost;

namespace tgatool {

CLI::App* AddEncodeCommand(CLI::App& app, EncodeOptions& options) {
    CLI::App* encode =
        app.add_subcommand("encode", "read PNG, JPEG or TGA files and write them as TGA");
    AddFileArguments(*encode, options.files);
    encode
        ->add_option(
            "--depth",
            "bits per pixel: 8, 16, 24 or 32 (default: 32 with alpha, 8 for grey, else 24)")
        ->type_name("D")
        ->check(Accepting("one of 8, 16, 24, 32",
                          [](const std::string& text) {
                              return text == "8" || text == "16" || text == "24" || text == "32";
                          }))
        ->each([&options](const std::string& text) { options.depth = std::stoi(text); });
    encode->add_flag("--rle", options.runLength, "run-length encode the pixels");
    const std::string origins = NameList(TgaOriginNames());
    encode->add_option("--origin")
        ->description("first stored pixel: " + origins +
                      " (default: " + TgaOriginName(options.origin) + ")")
        ->type_name("O")
        ->check(Accepting("one of " + origins,
                          [](const std::string& text) {
                              TgaOrigin ignored;
                              return ParseTgaOrigin(text, ignored);
                          }))
        ->each([&options](const std::string& text) { ParseTgaOrigin(text, options.origin); });
    AddAlphaOption(*encode, options.alpha);
    encode->add_flag("--tga1", options.tga1,
                     "write a bare TGA 1.0 file: no extension area and footer");
    encode->add_flag("--strip", options.strip,
                     "carry nothing of a TGA input's image ID and extension area");
    return encode;
}

}  // namespace tgatool
