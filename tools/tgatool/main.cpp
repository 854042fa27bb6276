// tgatool: describes, decodes and encodes TGA files through the filter
// module, loaded as an imaging host loads it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "host/tga_saver.h"
#include "tools/tgatool/commands.h"

int main(int argc, char** argv) try {
    CLI::App app{"Reads and writes TGA files through the tgafilter module."};
    app.require_subcommand(1);

    std::string infoInput;
    CLI::App* info = app.add_subcommand("info", "print what the module reports about a TGA file");
    info->add_option("FILE.tga", infoInput, "TGA file")->required();

    std::string decodeInput;
    std::string decodeOutput;
    CLI::App* decode = app.add_subcommand("decode", "read a TGA file and write it as PNG");
    decode->add_option("IN.tga", decodeInput, "TGA file to read")->required();
    decode->add_option("OUT.png", decodeOutput, "PNG file to write")->required();

    std::string encodeInput;
    std::string encodeOutput;
    int32_t depth = kDepthByAlpha;
    bool runLength = false;
    CLI::App* encode = app.add_subcommand("encode", "read a PNG and write it as a TGA file");
    encode->add_option("IN.png", encodeInput, "PNG file to read")->required();
    encode->add_option("OUT.tga", encodeOutput, "TGA file to write")->required();
    encode->add_option("--depth", depth,
                       "bits per pixel of the TGA file (default: 32 with alpha, else 24)")
        ->check(CLI::IsMember({8, 16, 24, 32}));
    encode->add_flag("--rle", runLength, "run-length encode the pixel data");

    CLI11_PARSE(app, argc, argv);
    if (*info) return RunInfo(infoInput);
    if (*decode) return RunDecode(decodeInput, decodeOutput);
    return RunEncode(encodeInput, encodeOutput, depth, runLength);
} catch (const std::exception& error) {
    std::fprintf(stderr, "tgatool: %s\n", error.what());
    return 1;
}
