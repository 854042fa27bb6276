/*
 * Reads an input picture and saves it as TGA through the filter module. encodeFile layers the save
 * settings: saveOptionsOf starts from the kind of a TGA source and puts the command line's choices
 * over it, then carryNotes fills the extension area that saveOptionsOf created. The order matters,
 * as each later step overrides or depends on an earlier one. The result goes to a file, or through
 * memory to standard output.
 */
#include "tools/tgatool/encode_command.h"

#include "host/module/result_names.h"
#include "host/png/palette_quantizer.h"
#include "host/report/file_notes.h"
#include "host/tga/tga_file_kind.h"
#include "host/tga/tga_saver.h"
#include "tools/tgatool/conversions.h"
#include "tools/tgatool/picture_input.h"

using namespace tgahost;

namespace tgatool {

namespace {

// The whole file is first built in memory, and its bytes go out only after the save succeeded, so
// a failed save puts nothing on standard output. A failed write replaces the status but keeps the
// save's warning.
TgaSaveOutcome saveToStandardOutput(const FilterModule& module, const TgaSavePicture& picture,
                                    const TgaSaveOptions& options) {
    MemoryFiles memory;
    ThreadContext memoryHost = memory.Context();
    TgaSaveOutcome outcome = SaveTga(module, memoryHost, picture, kStandardStream, options);
    // Find has to use the name that was given to SaveTga, and its result is dereferenced only
    // because the save reported success.
    if (outcome.status.Ok()) outcome.status = WriteStandardOutput(*memory.Find(kStandardStream));
    return outcome;
}

// A TGA input is written as a file of its own kind, but for what the
// options choose; a grey one stays grey at a depth grey files hold.
TgaSaveOptions saveOptionsOf(const EncodeOptions& options,
                             const std::optional<TgaFileFacts>& source) {
    TgaSaveOptions save;
    // This has to come before the options below, or the source's depth, packing and origin would
    // replace what the command line chose.
    if (source) SaveAsKindOf(source->header, save);
    if (options.depth) {
        save.bitsPerPixel = *options.depth;
        // Grey can be cleared here but never switched on. A grey source stays grey with --depth 16
        // and loses it with --depth 24; a colour source with --depth 8 stays colour.
        save.grey = save.grey && (*options.depth == 8 || *options.depth == 16);
    }
    // The optional is tested for presence, so --raw, which stores false, still overrides a
    // run-length source.
    if (options.runLength) save.runLength = *options.runLength;
    if (options.origin) save.origin = *options.origin;
    save.quantize = QuantizeToPalette;
    save.durability = options.files.durability;
    save.existing = options.files.existing;
    // carryNotes writes the author and comment only when this area exists, so it has to be set
    // before that call.
    if (!options.tga1) save.extension = ToolExtensionArea();
    return save;
}

// What the input says of its picture, unless stripped, then what the
// command line says.
std::string carryNotes(const EncodeOptions& options, const std::optional<TgaFileFacts>& source,
                       const PngNotes& pngNotes, TgaSaveOptions& save) {
    std::string notCarried;
    if (!options.strip) {
        if (source) notCarried = CarrySourceNotes(*source, save);
        CarryPngNotes(pngNotes, save);
    }
    // Without an extension area neither text has a place to go. These two are outside the strip
    // test, so --strip together with --author drops the input's notes and still writes the given
    // name.
    if (save.extension) {
        if (options.author) save.extension->authorName = *options.author;
        if (options.comment) save.extension->authorComment = *options.comment;
    }
    return notCarried;
}

FileOutcome encodeFile(const FilterModule& module, const EncodeOptions& options,
                       const Conversion& conversion, InputFiles& input, Console& console) {
    PackedPicture picture;
    std::optional<TgaFileFacts> source;
    PngNotes pngNotes;
    // A failed read returns before any save begins, so an output that is already there is left as
    // it was.
    if (!ReadPicture(module, input, TgaLoadOptionsFor(options.files, options.alpha), console,
                     picture, source, pngNotes)) {
        return FileOutcome::Failed;
    }

    TgaSaveOptions save = saveOptionsOf(options, source);
    const std::string notCarried = carryNotes(options, source, pngNotes, save);
    const TgaSavePicture rows = TgaSavePictureOf(picture);
    const TgaSaveOutcome outcome = conversion.output == kStandardStream
                                       ? saveToStandardOutput(module, rows, save)
                                       : SaveTgaFile(module, rows, conversion.output, save);
    const std::string name = OutputName(conversion.output);
    // Failure returns before the notes below, so a warning or a list of what was not carried is
    // printed only for an output that was really written.
    if (!outcome.status.Ok()) return OutputNotWritten(name, outcome.status, console);
    if (!outcome.warning.empty()) console.Note(name + ": " + outcome.warning);
    if (!notCarried.empty()) console.Note(name + ": " + notCarried);
    return FileOutcome::Converted;
}

}  // namespace

// The callback holds references to module, options and console, so it is usable only while this
// call lasts.
int RunEncode(const FilterModule& module, const EncodeOptions& options, Console& console) {
    return RunConversions(options.files,
                          {"encode", ".tga", true, {".png", ".jpg", ".jpeg", ".tga"}}, console,
                          [&](const Conversion& conversion, InputFiles& input) {
                              return encodeFile(module, options, conversion, input, console);
                          });
}

}  // namespace tgatool
