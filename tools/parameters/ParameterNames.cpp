/*
 * Matches a typed parameter name against the list of names and reports an index or the rivals.
 * Both sides are reduced to lower-case words, which the looser rules compare joined together, as a
 * run, or with one slip allowed. The rules run in order over the whole list, and a later one is
 * reached only when the earlier ones fit nothing, so an exact name beats a partial one.
 */
#include "ParameterNames.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The lower-case words of a text: its runs of letters and digits.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::string word;
    for (const unsigned char c : text) {
        if (std::isalnum(c)) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            found.push_back(word);
            word.clear();
        }
    }
    // The last word has no separator after it to push it.
    if (!word.empty()) found.push_back(word);
    return found;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
}

bool isRunOf(const std::vector<std::string>& run, const std::vector<std::string>& all) {
    // std::search finds an empty run at the start of anything, so without this a typed text of
    // only punctuation would fit every name.
    if (run.empty() || run.size() > all.size()) return false;
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

// One letter added, dropped or changed.
bool oneEditApart(const std::string& a, const std::string& b) {
    if (a == b) return false;
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1) return false;
    std::size_t start = 0;
    while (start < shorter.size() && shorter[start] == longer[start]) ++start;
    // The texts differ, so start is a valid index and start + 1 at most the length.
    if (shorter.size() == longer.size()) return shorter.compare(start + 1, std::string::npos, longer, start + 1) == 0;
    // "middle" against "midddle" stops at 4, and "le" equals the rest from 5.
    return shorter.compare(start, std::string::npos, longer, start + 1) == 0;
}

// A name of four or more letters, so that a one-letter slip cannot turn one
// short name into another.
constexpr std::size_t MinimumLettersForASlip = 4;

}  // namespace

ParameterNameMatch matchParameterName(const std::string& typed, const std::vector<std::string>& names) {
    const std::vector<std::string> typedWords = words(typed);
    const std::string typedLetters = joined(typedWords);
    const std::vector<std::function<bool(const std::string&)>> rules = {
        [&](const std::string& name) { return lower(name) == lower(typed); },
        [&](const std::string& name) { return !typedLetters.empty() && joined(words(name)) == typedLetters; },
        [&](const std::string& name) { return isRunOf(typedWords, words(name)); },
        [&](const std::string& name) {
            return typedLetters.size() >= MinimumLettersForASlip && oneEditApart(typedLetters, joined(words(name)));
        },
    };
    for (const auto& fits : rules) {
        ParameterNameMatch match;
        std::vector<std::string> fitting;
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (!fits(names[index])) continue;
            fitting.push_back(names[index]);
            match.index = static_cast<int>(index);
        }
        if (fitting.empty()) continue;
        if (fitting.size() > 1) {
            // The loop left the last fitting index here.
            match.index = -1;
            match.ambiguous = fitting;
        }
        return match;
    }
    return {};
}
