// The three operations behind the request entry points: the information
// query, the load and the save. Each takes a request that the entry point has
// tested for null and synchronised, and returns a result code.
#ifndef TGAFILTER_TGA_OPERATIONS_H
#define TGAFILTER_TGA_OPERATIONS_H

#include <tgafilter/records.h>

namespace tgafilter {

int32_t QueryTgaInfo(const InfoRequest& request);
int32_t LoadTgaImage(const LoadRequest& request);
int32_t SaveTgaImage(SaveRequest& request);

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_OPERATIONS_H
