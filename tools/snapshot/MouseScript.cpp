// SPDX-License-Identifier: GPL-3.0-or-later
#include "MouseScript.h"

#include "SnapshotError.h"
#include "platform/kit/CButtonState.h"

#include <charconv>
#include <map>
#include <vector>

namespace {

// Empty pieces are kept: "5,,7" gives "5", "" and "7", and an empty text gives one empty piece, so
// the result has at least one element. A stray or trailing comma thus reaches Coordinate or
// ButtonFlag as an empty text and is refused there.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

double Coordinate(const std::string& text, const std::string& word) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit and still reports success, so stop
    // must be compared with end: "12px" reads as 12 but is refused.
    if (text.empty() || error != std::errc() || stop != end)
        throw SnapshotError("mouse event '" + word + "': '" + text + "' is not a coordinate");
    return value;
}

std::int32_t ButtonFlag(const std::string& name, const std::string& word) {
    static const std::map<std::string, std::int32_t> flags{
        {"left", kLButton}, {"right", kRButton},   {"middle", kMButton},
        {"shift", kShift},  {"control", kControl}, {"alt", kAlt},
    };
    const auto found = flags.find(name);
    if (found == flags.end()) throw SnapshotError("mouse event '" + word + "': unknown button or key '" + name + "'");
    return found->second;
}

}  // namespace

MouseStep ParseMouseStep(const std::string& word) {
    static const std::map<std::string, MouseAction> actions{
        {"down", MouseAction::Down}, {"move", MouseAction::Move}, {"up", MouseAction::Up}};
    const std::size_t colon = word.find(':');
    // Without a colon substr(0, npos) is the whole word, so a bare "down" finds its action; the
    // colon needs its own test before colon + 1 is used below.
    const auto action = actions.find(word.substr(0, colon));
    if (colon == std::string::npos || action == actions.end())
        throw SnapshotError("mouse event '" + word + "': expected down:X,Y, move:X,Y or up:X,Y");

    const std::vector<std::string> parts = SplitAt(word.substr(colon + 1), ',');
    const bool press = action->second == MouseAction::Down;
    if (parts.size() < 2 || (!press && parts.size() > 2))
        throw SnapshotError("mouse event '" + word + "': expected X,Y" + (press ? "[,BUTTON...]" : ""));

    MouseStep step{action->second, Coordinate(parts[0], word), Coordinate(parts[1], word), 0};
    // A move or an up has exactly two parts here, so its buttons stay 0.
    for (std::size_t i = 2; i < parts.size(); ++i) step.buttons |= ButtonFlag(parts[i], word);
    const std::int32_t anyButton = kLButton | kRButton | kMButton;
    // Modifier keys alone do not count as a button: "down:5,5,shift" becomes shift and left, while
    // "down:5,5,right" stays right alone.
    if (press && (step.buttons & anyButton) == 0) step.buttons |= kLButton;
    return step;
}
