// One file of a batch converted as tgatool decode -o and encode -o convert
// it, with their default options: the same bytes out.
#ifndef TGAFILTER_PYTHON_FILE_CONVERSIONS_H
#define TGAFILTER_PYTHON_FILE_CONVERSIONS_H

#include <string>
#include <vector>

namespace tgapy {

// TGA to PNG; returns the warning lines. Throws TgaFailure on failure.
std::vector<std::string> DecodeToPng(const std::string& input, const std::string& output);

// PNG (recognised by its signature) or TGA to TGA, a TGA input written as a file
// of its own kind; returns the warning lines.
std::vector<std::string> EncodeToTga(const std::string& input, const std::string& output);

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_FILE_CONVERSIONS_H
