// info --json: one JSON object per file, on one line.
#ifndef TGAHOST_INFO_JSON_H
#define TGAHOST_INFO_JSON_H

#include <string>

#include "host/tga/tga_description.h"

namespace tgahost {

// The object for a file that could be described.
std::string InfoJson(const std::string& file, const TgaDescription& description);
// The object for a file that could not be read at all: its name, the
// result that tells so and why.
std::string InfoJsonError(const std::string& file, const HostStatus& failure);

}  // namespace tgahost

#endif  // TGAHOST_INFO_JSON_H
