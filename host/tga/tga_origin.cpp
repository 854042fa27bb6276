/*
 * Converts picture corners to words and back through one name table indexed by the enum's value,
 * and maps the module's view values onto the same enum.
 */
#include "host/tga/tga_origin.h"

#include <tgafilter/records.h>

namespace tgahost {

// In the order of TgaOrigin's values.
const std::vector<std::string>& TgaOriginNames() {
    // Built on the first call and kept until exit, so references handed out stay valid.
    static const std::vector<std::string> names = {"bottom-left", "top-left", "bottom-right",
                                                   "top-right"};
    return names;
}

bool ParseTgaOrigin(const std::string& word, TgaOrigin& origin) {
    const std::vector<std::string>& names = TgaOriginNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact and case-sensitive; "top-left" matches at index 1, giving TopLeft.
        // Without a match, origin keeps its old value.
        if (word == names[i]) {
            origin = static_cast<TgaOrigin>(i);
            return true;
        }
    }
    return false;
}

const std::string& TgaOriginName(TgaOrigin origin) {
    return TgaOriginNames()[static_cast<std::size_t>(origin)];
}

std::optional<TgaOrigin> TgaOriginOfView(int32_t view) {
    switch (view) {
        case VIEW_BOTTOM_LEFT: return TgaOrigin::BottomLeft;
        case VIEW_TOP_LEFT: return TgaOrigin::TopLeft;
        case VIEW_BOTTOM_RIGHT: return TgaOrigin::BottomRight;
        case VIEW_TOP_RIGHT: return TgaOrigin::TopRight;
        default: return std::nullopt;
    }
}

}  // namespace tgahost
