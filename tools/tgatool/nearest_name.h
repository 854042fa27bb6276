// The valid name a misspelt one most likely meant, for "did you mean" hints.
#ifndef TGATOOL_NEAREST_NAME_H
#define TGATOOL_NEAREST_NAME_H

#include <string>
#include <vector>

namespace tgatool {

// The name of names closest to given by edits (a letter added, dropped,
// changed, or two neighbours swapped), when it is at most two edits and
// fewer than half of given's letters away; "" otherwise.
std::string NearestName(const std::string& given, const std::vector<std::string>& names);

}  // namespace tgatool

#endif  // TGATOOL_NEAREST_NAME_H
