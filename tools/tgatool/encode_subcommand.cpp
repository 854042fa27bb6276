/*
 * Declares the encode subcommand on the CLI11 parser and has parsing fill an EncodeOptions. Depth,
 * packing, origin and the two texts are optionals that stay empty unless given, which lets the
 * encoder tell a choice from a default. Options that contradict each other are tied with excludes,
 * so the parser refuses the pair. The callbacks refer to the options object, which must outlive
 * the parse.
 */
#include <algorithm>

#include <tgafilter/tga_format.h>

#include "host/tga/tga_origin.h"
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

using namespace tgahost;

namespace tgatool {

namespace {

// Whether text fits lines of at most lineBytes bytes each, lines at most.
bool fitsLines(const std::string& text, std::size_t lineBytes, std::size_t lines) {
    // Walks the text line by line: "ab\ncd" has lines at 0 to 2 and 3 to 5, then start becomes 6,
    // past the size of 5, and count is 2.
    std::size_t count = 0;
    // The test includes start equal to the size, so empty text counts as one line and a closing
    // line break adds an empty one: "ab\n" is two lines. With a limit of one line, any line break
    // is therefore refused.
    for (std::size_t start = 0; start <= text.size(); ++count) {
        // For the last line find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // The limit is in bytes, so a letter that takes several bytes in UTF-8 uses up more than
        // one.
        if (end - start > lineBytes) return false;
        start = end + 1;
    }
    return count <= lines;
}

// --author TEXT or --comment TEXT: a text field of the extension area,
// refused when the field cannot hold it, rather than cut.
CLI::Option* addNoteOption(CLI::App& command, const std::string& name, const std::string& help,
                           std::size_t lineBytes, std::size_t lines,
                           std::optional<std::string>& text) {
    // The same words serve the help text and the refusal, so both state the limit that the check
    // applies.
    const std::string fits = lines == 1 ? "at most " + std::to_string(lineBytes) + " bytes"
                                        : "at most " + std::to_string(lines) + " lines of " +
                                              std::to_string(lineBytes) + " bytes";
    // The callbacks run after this function has returned. The limits are therefore captured by
    // value, and text must refer to something that lives until parsing ends, as a field of the
    // options does.
    return command.add_option(name)
        ->description(help + " (" + fits + ")")
        ->type_name("TEXT")
        ->check(Accepting(fits,
                          [lineBytes, lines](const std::string& value) {
                              return fitsLines(value, lineBytes, lines);
                          }))
        ->each([&text](const std::string& value) { text = value; });
}

}  // namespace

CLI::App* AddEncodeCommand(CLI::App& app, EncodeOptions& options) {
    CLI::App* encode =
        app.add_subcommand("encode", "read PNG, JPEG or TGA files and write them as TGA");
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
                              // Whole strings are compared, so other spellings of a number such as
                              // "08" are refused.
                              return text == "8" || text == "16" || text == "24" || text == "32";
                          }))
        ->each([&options](const std::string& text) { options.depth = std::stoi(text); });
    // This flag and --raw write opposite values to one optional; with neither given it stays empty
    // and the source decides. The pointer is kept for the exclusion below, which CLI11 applies in
    // both directions.
    CLI::Option* rle = encode->add_flag_callback(
        "--rle", [&options] { options.runLength = true; },
        "run-length encode the pixels (default: as a TGA input is, else raw)");
    encode
        ->add_flag_callback(
            "--raw", [&options] { options.runLength = false; }, "store the pixels uncompressed")
        ->excludes(rle);
    // Taken from the list of names, so the help and the refusal need no edit when an origin is
    // added there.
    const std::string origins = NameList(TgaOriginNames());
    encode->add_option("--origin")
        ->description("first stored pixel: " + origins + " (default: a TGA input's own, else " +
                      TgaOriginName(TgaOrigin::BottomLeft) + ")")
        ->type_name("O")
        ->check(Accepting("one of " + origins,
                          [](const std::string& text) {
                              // The parser needs somewhere to put its result, but a check only
                              // gives a verdict, so the value is dropped here and parsed again
                              // when it is stored.
                              TgaOrigin ignored;
                              return ParseTgaOrigin(text, ignored);
                          }))
        ->each([&options](const std::string& text) {
            TgaOrigin origin;
            if (ParseTgaOrigin(text, origin)) options.origin = origin;
        });
    AddAlphaOption(*encode, options.alpha);
    // Declared ahead of --author and --comment because their exclusions need this pointer; both
    // texts live in the extension area that --tga1 leaves out.
    CLI::Option* tga1 = encode->add_flag("--tga1", options.tga1,
                                         "write a bare TGA 1.0 file: no extension area and footer");
    encode->add_flag("--strip", options.strip,
                     "carry nothing of what the input says of its picture: a TGA file's image ID "
                     "and extension area, a PNG file's author, comment, software, gamma, pixel "
                     "aspect and time");
    // The limit is one less than the field's size because a TGA 2.0 text field ends in a NUL byte.
    addNoteOption(*encode, "--author", "the author's name, in the extension area",
                  TGA_EXTENSION_TEXT_BYTES - 1, 1, options.author)
        ->excludes(tga1);
    // Each line of the comment field has a NUL of its own, so the byte is taken off per line and
    // not once for the whole comment.
    addNoteOption(
        *encode, "--comment", "a comment, in the extension area; lines apart by line breaks",
        TGA_EXTENSION_COMMENT_LINE_BYTES - 1, TGA_EXTENSION_COMMENT_LINES, options.comment)
        ->excludes(tga1);
    AddExamples(
        *encode,
        {{"tgatool encode x.png", "writes x.tga: 32 bits with alpha, else 24"},
         {"tgatool encode --rle --origin top-left x.png y.tga", "run-length, top row first"},
         {"tgatool encode -r -o tga pictures", "the tree of pictures/ under tga/"},
         {"tgatool encode --depth 8 x.png", "8 bits: a palette of up to 256 colours"}});
    return encode;
}

}  // namespace tgatool
