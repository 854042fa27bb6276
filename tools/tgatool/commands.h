// The three things tgatool does; each returns the process's exit status and
// reports a failure in one line on standard error.
#ifndef TGATOOL_COMMANDS_H
#define TGATOOL_COMMANDS_H

#include <cstdint>
#include <string>

// Prints what fltInfo reports about a TGA file.
int RunInfo(const std::string& tgaPath);

// Reads a TGA file through the module and writes it as PNG.
int RunDecode(const std::string& tgaPath, const std::string& pngPath);

// Reads a PNG and writes it through the module as TGA at bitsPerPixel.
int RunEncode(const std::string& pngPath, const std::string& tgaPath, int32_t bitsPerPixel,
              bool runLength);

#endif  // TGATOOL_COMMANDS_H
