// How a save lays out the rows of a bitmap of each view: the order in which
// it fetches the source rows, and the origin bits that then make the file read
// back the way the bitmap looks.
#ifndef TGAFILTER_TGA_SAVE_ORIENTATION_H
#define TGAFILTER_TGA_SAVE_ORIENTATION_H

#include <stdint.h>

#include <tgafilter/records.h>

#include "module/tga/header.h"

namespace tgafilter {

struct SaveOrientation {
    bool fetchUpwards;   // source rows 0, 1, ... rather than Height - 1, Height - 2, ...
    uint8_t originBits;  // ImageDescriptor bits 4 and 5 of the file
};

// FetchRow numbers rows as the bitmap stores them in its own view:
//   VIEW_BOTTOM_LEFT  fetched upwards    -> bottom-left file
//   VIEW_TOP_LEFT     fetched downwards  -> bottom-left file
//   VIEW_TOP_RIGHT    fetched downwards  -> bottom-right file
//   VIEW_BOTTOM_RIGHT fetched downwards  -> top-right file
// Views no host defines are saved as top-left ones.
inline SaveOrientation SaveOrientationOf(int32_t view) {
    switch (view) {
        case VIEW_BOTTOM_LEFT: return {true, 0};
        case VIEW_TOP_RIGHT: return {false, TGA_DESCRIPTOR_RIGHT_TO_LEFT};
        case VIEW_BOTTOM_RIGHT:
            return {false, TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT};
        default: return {false, 0};
    }
}

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_SAVE_ORIENTATION_H
