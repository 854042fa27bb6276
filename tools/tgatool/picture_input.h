// Reading a conversion's input into an RGBA picture, with its failure or
// warnings reported on the console under the input's name.
#ifndef TGATOOL_PICTURE_INPUT_H
#define TGATOOL_PICTURE_INPUT_H

#include <optional>

#include "host/module/filter_module.h"
#include "host/picture/packed_picture.h"
#include "host/picture/rgba_image.h"
#include "host/png/png_notes.h"
#include "host/tga/tga_loader.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/options.h"
#include "tools/tgatool/standard_streams.h"

namespace tgatool {

// The load of a decode's or an encode's TGA input: the largest picture files
// allows, alpha as asked; the whole picture, on one thread.
tgahost::TgaLoadOptions TgaLoadOptionsFor(const FileArguments& files,
                                          tgahost::TgaAlphaChoice alpha);

// A TGA file through fltLoad. A band of a run-length file, which the module
// reads whole, is cut from the whole picture with a warning. facts, when
// given, gets what the file says about itself.
bool LoadTgaPicture(const tgahost::FilterModule& module, InputFiles& input,
                    const tgahost::TgaLoadOptions& options, Console& console,
                    tgahost::RgbaImage& image, tgahost::TgaFileFacts* facts = nullptr);

// A PNG or JPEG file, recognised by its first bytes, or else a TGA file through
// fltLoad with options; any of them refused above options.maxPictureBytes of
// RGBA. A PNG keeps the fewest bytes a pixel its colours take, the others
// are RGBA. tgaFacts is set for a TGA file and left empty for the others;
// pngNotes holds what a PNG says of its picture, and nothing for the others.
bool ReadPicture(const tgahost::FilterModule& module, InputFiles& input,
                 const tgahost::TgaLoadOptions& options, Console& console,
                 tgahost::PackedPicture& picture, std::optional<tgahost::TgaFileFacts>& tgaFacts,
                 tgahost::PngNotes& pngNotes);

}  // namespace tgatool

#endif  // TGATOOL_PICTURE_INPUT_H
