// check --json: one JSON object per file, on one line.
#ifndef TGATOOL_CHECK_JSON_H
#define TGATOOL_CHECK_JSON_H

#include <string>

#include "host/check/tga_findings.h"

// {"file", "verdict", "findings": [{"severity", "code", "message", "offset"?, "row"?}]}
std::string CheckJson(const std::string& file, const TgaCheckReport& report);

#endif  // TGATOOL_CHECK_JSON_H
