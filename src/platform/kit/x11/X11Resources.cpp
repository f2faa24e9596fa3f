// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/x11/X11Resources.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Turns desktop settings text into a panel scale, from either a resource database or a plain whole
// number. Both parsers give no value for text they can't read in full, which leaves the fallback
// to the caller.
constexpr double kBaseDpi = 96.0;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<double> positiveNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "96x"; the finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> ScaleFromXftDpi(std::string_view resources) {
    constexpr std::string_view key = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        // Without a newline, end is npos and substr takes the whole rest as the last line.
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const std::string_view content = trimmed(line);
        if (!content.starts_with(key)) continue;
        const std::optional<double> dpi = positiveNumber(trimmed(content.substr(key.size())));
        // The first line with the key decides, even when its number is unusable. A dpi of 144
        // gives 144 / 96 = 1.5.
        return dpi ? std::optional<double>(*dpi / kBaseDpi) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> ScaleFromGdkScale(const char* value) {
    if (!value) return std::nullopt;
    const std::string_view text(value);
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    // "2" gives 2.0; "1.5" stops at the dot and gives none, as does "0".
    if (error != std::errc() || end != text.data() + text.size() || scale < 1) return std::nullopt;
    return static_cast<double>(scale);
}
