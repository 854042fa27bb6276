// check --json: one JSON object per file, on one line.
#ifndef TGAHOST_CHECK_JSON_H
#define TGAHOST_CHECK_JSON_H

#include <string>

#include "host/check/tga_findings.h"

namespace tgahost {

// {"file", "verdict", "findings": [{"severity", "code", "message", "offset"?, "row"?}]}
std::string CheckJson(const std::string& file, const TgaCheckReport& report);

}  // namespace tgahost

#endif  // TGAHOST_CHECK_JSON_H
