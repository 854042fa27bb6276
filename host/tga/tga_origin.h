// Where a TGA file's first stored pixel lies, and the one spelling of each
// corner that the tool, the Python package and info's words share.
#ifndef TGAHOST_TGA_ORIGIN_H
#define TGAHOST_TGA_ORIGIN_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tgahost {

// The corner of the picture where the first stored row and pixel lie.
enum class TgaOrigin { BottomLeft, TopLeft, BottomRight, TopRight };

// "bottom-left", "top-left", "bottom-right", "top-right", in this order (the
// format's default first).
const std::vector<std::string>& TgaOriginNames();

// The origin a name of TgaOriginNames() stands for; false for any other word.
bool ParseTgaOrigin(const std::string& word, TgaOrigin& origin);

// "bottom-left" ...: the name of origin.
const std::string& TgaOriginName(TgaOrigin origin);

// The origin of a VIEW_ value of the module's records; nothing for a value
// that is none of them.
std::optional<TgaOrigin> TgaOriginOfView(int32_t view);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ORIGIN_H
