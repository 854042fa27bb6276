// PNG files as RGBA pictures, through libpng's simplified API.
#ifndef TGAHOST_PNG_FILE_H
#define TGAHOST_PNG_FILE_H

#include <string>

#include "host/rgba_image.h"

// Reads any PNG, converted to 8-bit RGBA; on failure error says why.
bool ReadPngFile(const std::string& path, RgbaImage& image, std::string& error);

// Writes image as an 8-bit RGBA PNG; on failure error says why.
bool WritePngFile(const std::string& path, const RgbaImage& image, std::string& error);

#endif  // TGAHOST_PNG_FILE_H
