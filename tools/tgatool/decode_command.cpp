/*
 * Turns TGA inputs into PNG output. RunDecode hands RunConversions a callback that calls
 * decodeFile for a conversion; decodeFile loads the picture and its facts through the filter
 * module, then passes pixels and notes to writePng. Loading comes first, so a picture that cannot
 * be read fails before an output is opened. Outcomes travel back as FileOutcome values, with the
 * messages going to the shared Console.
 */
#include "tools/tgatool/decode_command.h"

#include <algorithm>
#include <cstdio>

#include "host/png/png_file.h"
#include "host/report/file_notes.h"
#include "tools/tgatool/conversions.h"
#include "tools/tgatool/picture_input.h"
#include "tools/tgatool/shared_options.h"

using namespace tgahost;

namespace tgatool {

namespace {

// Both writers fill leftOut and report through the same HostStatus, so the handling below is
// common to a file and to standard output.
FileOutcome writePng(const RgbaImage& image, const std::string& output,
                     const PngWriteOptions& options, Console& console) {
    const bool toStandardOutput = output == kStandardStream;
    PngNotesLeftOut leftOut;
    HostStatus written = toStandardOutput ? WritePngStream(stdout, image, options, &leftOut)
                                          : WritePngFile(output, image, options, &leftOut);
    if (written.Ok()) {
        // The software and time stamp every file the tool writes; only the
        // picture's own notes are worth a line each time.
        leftOut.erase(std::remove_if(leftOut.begin(), leftOut.end(),
                                     [](const std::string& note) {
                                         return note == kSoftwareNote || note == kTimeNote;
                                     }),
                      leftOut.end());
        // A picture that lost only its software and time notes leaves the list empty here and
        // prints nothing.
        if (!leftOut.empty()) {
            console.Note(OutputName(output) + ": left out, as this system's PNG writer cannot " +
                         "write them: " + NameList(leftOut));
        }
        return FileOutcome::Converted;
    }
    // The message is reworded before OutputNotWritten reads it, since a lost stream needs other
    // words than a file that could not be written.
    if (toStandardOutput) written.message = StandardOutputLost(written.message);
    return OutputNotWritten(OutputName(output), written, console);
}

FileOutcome decodeFile(const FilterModule& module, const DecodeOptions& options,
                       const Conversion& conversion, InputFiles& input, Console& console) {
    TgaLoadOptions load = TgaLoadOptionsFor(options.files, options.alpha);
    load.partial = options.partial;
    // Input held in memory files (standard input, a pipe) serves one thread at a time.
    if (input.Held() == nullptr) load.threads = conversion.threads;
    // Without --rows the load keeps its own defaults; --rows 0:64 sets firstRow to 0 and rowCount
    // to 64.
    if (options.rows) {
        load.firstRow = options.rows->first;
        load.rowCount = options.rows->count;
    }
    RgbaImage image;
    TgaFileFacts facts;
    if (!LoadTgaPicture(module, input, load, console, image, &facts)) return FileOutcome::Failed;
    PngWriteOptions png;
    // The facts hold an extension area only for some files; without one the PNG gets no notes from
    // the input.
    if (facts.extension) png.notes = PngNotesOfTgaArea(*facts.extension);
    // The test is for presence, not value, so level 0 is passed on like the others.
    if (options.pngLevel) png.zlibLevel = *options.pngLevel;
    png.threads = conversion.threads;
    png.durability = options.files.durability;
    png.existing = options.files.existing;
    return writePng(image, conversion.output, png, console);
}

}  // namespace

int RunDecode(const FilterModule& module, const DecodeOptions& options, Console& console) {
    // Said once for the whole run, before the first file. The level is still handed on and the
    // conversions go ahead.
    if (options.pngLevel && !kPngWriterTakesLevel) {
        console.Note(
            "--png-level: this build writes PNG through the Windows Imaging Component, which "
            "chooses its own compression");
    }
    // The callback borrows module, options and console by reference, so it must not be called once
    // this function has returned.
    return RunConversions(options.files, {"decode", ".png", false, {".tga"}}, console,
                          [&](const Conversion& conversion, InputFiles& input) {
                              return decodeFile(module, options, conversion, input, console);
                          });
}

}  // namespace tgatool
