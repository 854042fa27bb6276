/*
 * Declares the decode subcommand on the CLI11 parser and has parsing fill a DecodeOptions. Options
 * that need converting are tested by a check and then stored by an each callback, in that order;
 * the plain flag is bound straight to its field. The callbacks keep references to the options
 * object, so it must outlive the parse.
 */
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

using namespace tgahost;

namespace tgatool {

namespace {

// Splits at the first colon and converts both halves: "0:64" gives first 0 and count 64. Text
// without a colon, or with a half that is refused, gives nullopt, which the check on --rows reads
// as invalid.
std::optional<RowBand> bandOf(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto first = WholeNumber(text.substr(0, colon), 0, INT32_MAX);
    // The lower bound of 1 refuses an empty band such as "5:0", while a first row of 0 is allowed.
    // The upper bounds keep both casts to int32_t below free of loss.
    const auto count = WholeNumber(text.substr(colon + 1), 1, INT32_MAX);
    if (!first || !count) return std::nullopt;
    return RowBand{static_cast<int32_t>(*first), static_cast<int32_t>(*count)};
}

}  // namespace

// The returned pointer is owned by app, as CLI11 does for its subcommands; callers must not delete
// it.
CLI::App* AddDecodeCommand(CLI::App& app, DecodeOptions& options) {
    CLI::App* decode = app.add_subcommand("decode", "read TGA files and write them as PNG");
    AddFileArguments(*decode, options.files);
    AddRecursiveOption(*decode, options.files.recursive, "decode the .tga files (any case)", true);
    // CLI11 runs validators in the order they were added and stops at the first refusal, so the
    // each callback stores only a band that the check accepted. Both go through bandOf and cannot
    // disagree on the syntax.
    decode->add_option("--rows", "decode only COUNT rows from row FIRST, counted from the top")
        ->type_name("FIRST:COUNT")
        ->check(Accepting("FIRST:COUNT, two whole numbers with COUNT at least 1",
                          [](const std::string& text) { return bandOf(text).has_value(); }))
        ->each([&options](const std::string& text) { options.rows = bandOf(text); });
    decode
        ->add_option(
            "--png-level",
            "zlib level of the PNG: 0 stores, 1 (default) takes, band by band, the fastest "
            "of three ways that suits its rows, 2 to 9 search longer")
        ->type_name("N")
        ->check(
            Accepting("a level from 0 to 9",
                      [](const std::string& text) { return WholeNumber(text, 0, 9).has_value(); }))
        ->each([&options](const std::string& text) {
            // The dereference relies on the check having accepted the same text with the same
            // bounds, so a change of the range 0 to 9 has to be made in both places.
            options.pngLevel = static_cast<int>(*WholeNumber(text, 0, 9));
        });
    AddAlphaOption(*decode, options.alpha);
    decode->add_flag("--partial", options.partial,
                     "a file cut short gives the rows it holds, the rest left transparent, "
                     "with a warning");
    AddExamples(*decode, {{"tgatool decode x.tga", "writes x.png beside it"},
                          {"tgatool decode -n -o png *.tga", "into png/, keeping what is there"},
                          {"tgatool decode -r -o png textures", "the tree of textures/ under png/"},
                          {"tgatool decode --rows 0:64 x.tga top.png", "its top 64 rows"}});
    return decode;
}

}  // namespace tgatool
