/*
 * Resolves a text such as 4=9 or Gain=0.8 against the sliders the effect declares. The part before
 * the equals sign finds the slider, by number or by name; the part after it is read as an option
 * text first and as a number second. The effect is only read, and applying the result is left to
 * the caller.
 */
#include "SliderSetting.h"

#include "SnapshotError.h"
#include "effect/TTavrinEffect.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // Texts of different length are unequal. The casts matter because tolower() is undefined for
    // negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

const SliderInfo* FindSlider(const TTavrinEffect& effect, const std::string& key, SliderKey kind) {
    // A name lookup never tries the key as a number. By number, "4" finds index 4, while "4.5"
    // equals no index and finds nothing.
    const std::optional<double> number = kind == SliderKey::Number ? Number(key) : std::nullopt;
    for (const SliderInfo& info : effect.SliderInfos) {
        if (kind == SliderKey::Name && SameIgnoringCase(info.Name, key)) return &info;
        if (number && *number == info.Index) return &info;
    }
    return nullptr;
}

double SliderValue(const SliderInfo& info, const std::string& text) {
    for (std::size_t i = 0; i < info.Options.size(); ++i) {
        // An option's value is its position counted from Min: with Min 0 and the options OFF and
        // ON, "on" gives 1.
        if (SameIgnoringCase(info.Options[i], text)) return info.Min + static_cast<double>(i);
    }
    const std::optional<double> value = Number(text);
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
    // too.
    if (!value || !(*value >= info.Min && *value <= info.Max))
    {
        std::ostringstream message;
        message << "'" << text << "' is not a value of " << info.Name << " (" << info.Min << " to " << info.Max << ")";
        throw SnapshotError(message.str());
    }
    return *value;
}

}  // namespace

SliderSetting ResolveSliderSetting(const TTavrinEffect& effect, const std::string& text, SliderKey key) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw SnapshotError("'" + text + "': expected SLIDER=VALUE");
    const std::string name = text.substr(0, equals);
    const SliderInfo* info = FindSlider(effect, name, key);
    if (!info) throw SnapshotError("'" + text + "': no slider " + (key == SliderKey::Number ? "number " : "named ") + name);
    return SliderSetting{info->Index, SliderValue(*info, text.substr(equals + 1))};
}
