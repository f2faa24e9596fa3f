/*
 * Turns a typed NAME=VALUE into a parameter index and a normalised value. Parsing splits and trims
 * the text, the name or index is looked up in the plug-in, and the value is either taken directly
 * after an @ or searched for in the display texts. That search sets the live parameter over and
 * over and reads its display back, so the old value is put back when it fails with a RenderError.
 */
#include "ParameterAssignment.h"

#include "PluginInstance.h"
#include "RenderError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Enough halvings to pin a single-precision normalised value.
constexpr int kBisectionSteps = 40;
// Probe points when looking for an option text; finer than any option list.
constexpr int kOptionProbes = 1024;

// The lambda takes unsigned char because std::isspace is undefined for negative char values, which
// bytes of non-ASCII text can be.
std::string trimmed(std::string_view text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal has no end for b and would read
    // past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The whole text as a number, or nothing.
std::optional<double> wholeNumber(const std::string& text) {
    // Without this test empty text would pass as 0, since strtod then stops at the start, which is
    // also the end.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Stopping short of the end means trailing text, so "4x" is not a number here; isfinite also
    // turns away "inf" and "nan", which strtod accepts.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A display text's leading number ("-6.00", "250 Hz"), or nothing.
std::optional<double> leadingNumber(const std::string& text) {
    const std::string clean = trimmed(text);
    char* end = nullptr;
    const double value = std::strtod(clean.c_str(), &end);
    if (end == clean.c_str() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Half a unit of the display's last digit: how far a typed value may lie
// from a display that shows it rounded.
double displayResolution(const std::string& display) {
    const std::string clean = trimmed(display);
    const std::size_t point = clean.find('.');
    int decimals = 0;
    if (point != std::string::npos) {
        for (std::size_t i = point + 1; i < clean.size() && std::isdigit(static_cast<unsigned char>(clean[i])); ++i) {
            ++decimals;
        }
    }
    // "-6.00" has two decimals and gives 0.005, "250 Hz" has none and gives 0.5. The tiny factor
    // lets a value exactly half a unit away pass despite rounding in the subtraction.
    return 0.5 * std::pow(10.0, -decimals) * (1.0 + 1e-9);
}

class ParameterProbe {
public:
    ParameterProbe(PluginInstance& plugin, int index) : plugin_(plugin), index_(index) {}

    // This moves the plug-in's real parameter and leaves it there; whoever probes must set the
    // final or the former value afterwards.
    std::string displayAt(double normalised) {
        plugin_.setParameter(index_, static_cast<float>(normalised));
        return plugin_.parameterDisplay(index_);
    }

    std::optional<double> numberAt(double normalised) { return leadingNumber(displayAt(normalised)); }

    // Looks at the two ends alone; a text in between that is no number shows up during the
    // bisection, which then throws.
    bool displaysNumbers() { return numberAt(0.0).has_value() && numberAt(1.0).has_value(); }

    std::string describe() const { return "parameter " + std::to_string(index_) + " (" + trimmed(plugin_.parameterName(index_)) + ")"; }

private:
    PluginInstance& plugin_;
    int index_;
};

// The normalised value whose display is the number target, for numeric
// displays that rise or fall steadily with the normalised value. Finds the stretch of
// normalised values that display the target and takes its middle; when the
// target falls between two displayed steps, the nearer step wins.
double bisectDisplayedNumber(ParameterProbe& probe, double target, const std::string& typed) {
    // Both ends must display numbers, which the caller has checked with displaysNumbers(), so the
    // optionals are read without a test.
    const double atZero = *probe.numberAt(0.0);
    const double atOne = *probe.numberAt(1.0);
    // Multiplying by the sign makes a falling display rise, so both bisections need one direction
    // only. A display running from 10 down to 0 becomes -10 .. 0, and a target of 4 becomes a goal
    // of -4.
    const double sign = atOne >= atZero ? 1.0 : -1.0;
    const auto signedAt = [&](double normalised) {
        const std::optional<double> number = probe.numberAt(normalised);
        if (!number) throw RenderError(probe.describe() + " does not display numbers throughout its range");
        return sign * *number;
    };
    const double goal = sign * target;
    const double low = sign * atZero;
    const double high = sign * atOne;
    // Half a displayed digit is allowed beyond the ends, because the end shown may itself be
    // rounded: with one decimal, 10.04 is still accepted where the display ends at "10.0".
    const double tolerance = displayResolution(probe.displayAt(0.0));
    if (goal < low - tolerance || goal > high + tolerance) {
        throw RenderError("value " + typed + " out of range for " + probe.describe() + ": " +
                          trimmed(probe.displayAt(0.0)) + " .. " + trimmed(probe.displayAt(1.0)));
    }
    // First normalised value that displays at least the goal ...
    double first = 0.0;
    // When the display at 0 already reaches the goal, first stays 0. Otherwise below keeps
    // displaying less than the goal while above closes in on the first value that reaches it; if
    // none does, because the goal lies within the tolerance past the end, above stays 1.
    if (low < goal) {
        double below = 0.0, above = 1.0;
        for (int step = 0; step < kBisectionSteps; ++step) {
            const double middle = 0.5 * (below + above);
            (signedAt(middle) >= goal ? above : below) = middle;
        }
        first = above;
    }
    // ... and the last that displays at most the goal.
    double last = 1.0;
    // The mirror image: below keeps displaying at most the goal, so it ends at the upper edge of
    // the stretch.
    if (high > goal) {
        double below = 0.0, above = 1.0;
        for (int step = 0; step < kBisectionSteps; ++step) {
            const double middle = 0.5 * (below + above);
            (signedAt(middle) <= goal ? below : above) = middle;
        }
        last = below;
    }
    double chosen = 0.5 * (first + last);
    // The edges cross when no setting displays the goal exactly. With displays "3" and "4" and a
    // typed 3.3, first is where "4" begins and last where "3" ends; the distances are 0.7 and 0.3,
    // so last is taken. A tie goes to first.
    if (first > last) {
        chosen = std::abs(signedAt(first) - goal) <= std::abs(signedAt(last) - goal) ? first : last;
    }
    const std::string shown = probe.displayAt(chosen);
    // The second multiplication by sign undoes the one in signedAt. A typed 3.3 passes against
    // "3", being 0.3 away with 0.5 allowed, but fails against "3.0", where 0.05 is allowed.
    if (std::abs(sign * signedAt(chosen) - target) > displayResolution(shown)) {
        throw RenderError("no setting of " + probe.describe() + " displays " + typed + " (nearest: " + trimmed(shown) + ")");
    }
    return chosen;
}

// The middle of the widest stretch of normalised values whose display is the
// option text, compared without regard to case.
double findDisplayedOption(ParameterProbe& probe, const std::string& option) {
    int bestStart = -1, bestLength = 0, runStart = -1;
    std::vector<std::string> seen;
    // The extra round after the last probe matches nothing, which closes a run that reaches up to
    // 1.0.
    for (int i = 0; i <= kOptionProbes + 1; ++i) {
        const bool inRange = i <= kOptionProbes;
        const std::string shown = inRange ? trimmed(probe.displayAt(static_cast<double>(i) / kOptionProbes)) : std::string();
        const bool matches = inRange && equalIgnoringCase(shown, option);
        // Neighbouring repeats are dropped, so the error message lists one entry per stretch
        // instead of one per probe.
        if (inRange && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
        if (matches && runStart < 0) runStart = i;
        if (!matches && runStart >= 0) {
            // The strict comparison keeps the earlier of two equally wide runs.
            if (i - runStart > bestLength) {
                bestStart = runStart;
                bestLength = i - runStart;
            }
            runStart = -1;
        }
    }
    if (bestStart < 0) {
        std::string choices;
        for (const std::string& text : seen) choices += (choices.empty() ? "" : ", ") + text;
        throw RenderError("value " + option + " is not an option of " + probe.describe() + " (options: " + choices + ")");
    }
    const int bestEnd = bestStart + bestLength - 1;
    // A run over probes 256 to 511 gives 383.5 / 1024, about 0.3745, well away from the edges
    // where the display changes.
    return 0.5 * (bestStart + bestEnd) / kOptionProbes;
}

}  // namespace

ParameterAssignment parseParameterAssignment(const std::string& text) {
    // The split is at the first equals sign, so a value may contain more of them, but a parameter
    // name with one has to be given by index.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw RenderError("parameter setting '" + text + "' is not NAME=VALUE");
    ParameterAssignment assignment{trimmed(std::string_view(text).substr(0, equals)),
                                   trimmed(std::string_view(text).substr(equals + 1))};
    // Sides made of blanks count as missing, as they are trimmed by now. applyParameterAssignment
    // relies on a non-empty value when it looks at the first character.
    if (assignment.parameter.empty() || assignment.value.empty()) {
        throw RenderError("parameter setting '" + text + "' is not NAME=VALUE");
    }
    return assignment;
}

int findParameter(const PluginInstance& plugin, const std::string& text) {
    // Text made of digits alone is taken as an index, even if some parameter has that name.
    const bool isIndex = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    if (isIndex) {
        // Nine digits fit an int and a long; longer text becomes -1 and is reported as unknown
        // instead of overflowing.
        const long index = text.size() <= 9 ? std::strtol(text.c_str(), nullptr, 10) : -1;
        if (index < 0 || index >= plugin.numParameters()) {
            throw RenderError("unknown parameter index " + text + " (the plug-in has " +
                              std::to_string(plugin.numParameters()) + " parameters)");
        }
        return static_cast<int>(index);
    }
    int found = -1;
    for (int index = 0; index < plugin.numParameters(); ++index) {
        if (!equalIgnoringCase(trimmed(plugin.parameterName(index)), text)) continue;
        // The scan goes on after a match so that a second parameter of the same name is noticed
        // rather than silently ignored.
        if (found >= 0) throw RenderError("parameter name " + text + " is ambiguous; give its index instead");
        found = index;
    }
    if (found < 0) throw RenderError("unknown parameter " + text + " (see --list-params)");
    return found;
}

void applyParameterAssignment(PluginInstance& plugin, const ParameterAssignment& assignment) {
    const int index = findParameter(plugin, assignment.parameter);
    const std::string& value = assignment.value;
    double normalised = 0.0;
    if (value.front() == '@') {
        const std::optional<double> number = wholeNumber(value.substr(1));
        if (!number) throw RenderError("normalised value " + value + " is not a number");
        if (*number < 0.0 || *number > 1.0) throw RenderError("normalised value " + value + " out of range @0 .. @1");
        normalised = *number;
    } else {
        // Probing overwrites the setting, so it is remembered here for the failure case.
        const float before = plugin.parameter(index);
        ParameterProbe probe(plugin, index);
        try {
            // A number is bisected if the display is numeric at both ends, so "4" can find a
            // display of "4x" by its leading number; "4x" itself is not a whole number and is
            // matched as text.
            const std::optional<double> number = wholeNumber(value);
            normalised = number && probe.displaysNumbers() ? bisectDisplayedNumber(probe, *number, value)
                                                           : findDisplayedOption(probe, value);
        } catch (const RenderError&) {
            plugin.setParameter(index, before);
            throw;
        }
    }
    // Needed after a successful search too, since the last probe may have left the parameter
    // elsewhere.
    plugin.setParameter(index, static_cast<float>(normalised));
}
