// Findings in what follows the pixel data: the TGA 2.0 footer, the extension
// area with its tables and the developer area, and bytes that belong to none.
#ifndef TGAHOST_AREA_CHECKS_H
#define TGAHOST_AREA_CHECKS_H

#include <cstdint>
#include <optional>
#include <string>

#include <tgafilter/records.h>

#include "host/check/tga_findings.h"
#include "host/tga/tga_file_facts.h"

namespace tgahost {

// facts are those of path; dataEnd is where its pixel data ends, when all
// of it is there. The developer directory and a damaged footer's signature
// are read through host's routines.
void CheckTgaAreas(const ThreadContext& host, const std::string& path, const TgaFileFacts& facts,
                   std::optional<uint64_t> dataEnd, TgaCheckReport& report);

}  // namespace tgahost

#endif  // TGAHOST_AREA_CHECKS_H
