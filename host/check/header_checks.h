// Findings in the 18 header bytes: fields the module cannot read, fields
// against each other, and fields every reader ignores.
#ifndef TGAHOST_HEADER_CHECKS_H
#define TGAHOST_HEADER_CHECKS_H

#include "host/check/tga_findings.h"
#include "host/tga/tga_file_facts.h"

namespace tgahost {

void CheckTgaHeader(const TgaHeader& header, TgaCheckReport& report);

}  // namespace tgahost

#endif  // TGAHOST_HEADER_CHECKS_H
