// Checks a TGA file for what is wrong or ambiguous in it, and for where other
// readers will show it differently from tgatool: the header, the pixel data
// read once through fltLoad, the areas behind it, and alpha. Memory stays
// that of a row whatever the file's size; the picture is never made.
#ifndef TGAHOST_TGA_CHECK_H
#define TGAHOST_TGA_CHECK_H

#include <string>

#include <tgafilter/records.h>

#include "host/check/tga_findings.h"
#include "host/module/filter_module.h"

namespace tgahost {

TgaCheckReport CheckTga(const FilterModule& module, ThreadContext& host, const std::string& path);

}  // namespace tgahost

#endif  // TGAHOST_TGA_CHECK_H
