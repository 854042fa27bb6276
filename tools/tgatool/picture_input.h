// Reading a conversion's input into an RGBA picture, with its failure or
// warnings reported on the console under the input's name.
#ifndef TGATOOL_PICTURE_INPUT_H
#define TGATOOL_PICTURE_INPUT_H

#include "host/module/filter_module.h"
#include "host/picture/rgba_image.h"
#include "host/tga/tga_loader.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/standard_streams.h"

// A TGA file through fltLoad. A band of a run-length file, which the module
// reads whole, is cut from the whole picture with a warning.
bool LoadTgaPicture(const FilterModule& module, InputFiles& input, const TgaLoadOptions& options,
                    Console& console, RgbaImage& image);

// A PNG or, failing the PNG signature, a TGA file through fltLoad; either
// refused above maxPictureBytes of RGBA.
bool ReadPicture(const FilterModule& module, InputFiles& input, uint64_t maxPictureBytes,
                 Console& console, RgbaImage& image);

#endif  // TGATOOL_PICTURE_INPUT_H
