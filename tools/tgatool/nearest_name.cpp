/*
 * Picks the name closest to a misspelt one by edit distance. NearestName measures each candidate
 * with editDistance, which fills a table sized by both lengths, and keeps the best that passes two
 * limits.
 */
#include "tools/tgatool/nearest_name.h"

#include <algorithm>

namespace tgatool {

namespace {

constexpr std::size_t kMostEdits = 2;

// Edits from a to b, two neighbours swapped counting as one.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits from the first i letters of a to the first j of b. Row and
    // column 0 are pure additions and removals.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // The last two letters match crosswise, so one swap can replace two changes: "rel" to
            // "rle" costs d[1][1] + 1 = 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(const std::string& given, const std::vector<std::string>& names) {
    std::string nearest;
    std::size_t fewest = kMostEdits + 1;
    for (const std::string& name : names) {
        const std::size_t edits = editDistance(given, name);
        // The strict comparison keeps the earlier name on a tie. The second test scales with
        // length: two letters allow no edit, three allow one, five allow two, and an empty given
        // matches nothing.
        if (edits < fewest && 2 * edits < given.size()) {
            fewest = edits;
            nearest = name;
        }
    }
    return nearest;
}

}  // namespace tgatool
