// info's text: everything a TGA file holds, then what fltInfo reports.
#ifndef TGAHOST_INFO_TEXT_H
#define TGAHOST_INFO_TEXT_H

#include <string>

#include "host/tga/tga_description.h"

namespace tgahost {

// The lines info prints for a file that could be described, each ending in '\n'.
std::string InfoText(const std::string& file, const TgaDescription& description);

}  // namespace tgahost

#endif  // TGAHOST_INFO_TEXT_H
