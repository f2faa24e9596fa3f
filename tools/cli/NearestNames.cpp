/*
 * Ranks candidates by their edit distance to the typed name and drops those too far off. Both
 * sides are compared in lower case, while the answer keeps the candidates' own spelling.
 */
#include "NearestNames.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The unsigned char parameter matters: tolower is undefined for a negative char.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Levenshtein distance in a single row: row[j] is the cost of turning the first i letters of a
// into the first j of b, and diagonal saves the value about to be overwritten. Swapped letters
// cost two: "gian" to "gain" is 2.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> nearestNames(const std::string& typed, const std::vector<std::string>& candidates) {
    const std::string wanted = lower(typed);
    // A third of the name may be wrong, at least one letter: "Middle" finds
    // "Midddle", "Gian" finds "Gain".
    const std::size_t allowed = std::max<std::size_t>(2, wanted.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& candidate : candidates) {
        const std::string name = lower(candidate);
        // From three letters on, a beginning counts as an exact hit: "res" finds "Resonance",
        // although six letters are missing.
        const bool prefix = wanted.size() >= 3 && name.rfind(wanted, 0) == 0;
        const std::size_t distance = prefix ? 0 : editDistance(wanted, name);
        if (distance <= allowed) near.emplace_back(distance, candidate);
    }
    // Stable, so equally near names stay in the candidates' order.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& entry : near) names.push_back(entry.second);
    return names;
}
