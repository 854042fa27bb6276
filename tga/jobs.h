// The jobs behind the three request entry points. Each takes a request that
// the entry point has tested for null and synchronised, and returns a result
// code.
#ifndef TGAFILTER_TGA_JOBS_H
#define TGAFILTER_TGA_JOBS_H

#include "filter/records.h"

int32_t QueryTgaInfo(const InfoRequest& request);
int32_t LoadTgaImage(const LoadRequest& request);
int32_t SaveTgaImage(SaveRequest& request);

#endif  // TGAFILTER_TGA_JOBS_H
