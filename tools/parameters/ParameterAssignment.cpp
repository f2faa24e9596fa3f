#include "ParameterAssignment.h"

#include "EffectParameters.h"
#include "NearestNames.h"
#include "ParameterError.h"
#include "ParameterNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Enough halvings to pin a single-precision normalised value.
constexpr int kBisectionSteps = 40;
// Probe points when looking for an option text; finer than any option list.
constexpr int kOptionProbes = 1024;

std::string trimmed(std::string_view text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A text's leading number and what follows it ("-6 dB" is -6 and "dB"), or
// nothing when it does not start with a number.
struct NumberAndUnit {
    double number;
    std::string unit;
};
std::optional<NumberAndUnit> numberAndUnit(const std::string& text) {
    const std::string clean = trimmed(text);
    char* end = nullptr;
    const double value = std::strtod(clean.c_str(), &end);
    if (end == clean.c_str() || !std::isfinite(value)) return std::nullopt;
    return NumberAndUnit{value, trimmed(end)};
}

std::optional<double> leadingNumber(const std::string& text) {
    const std::optional<NumberAndUnit> parsed = numberAndUnit(text);
    if (!parsed) return std::nullopt;
    return parsed->number;
}

// The whole text as a number, or nothing.
std::optional<double> wholeNumber(const std::string& text) {
    const std::optional<NumberAndUnit> parsed = numberAndUnit(text);
    if (!parsed || !parsed->unit.empty() || trimmed(text).size() != text.size()) return std::nullopt;
    return parsed->number;
}

// Half a unit of the display's last digit: a display shows every value closer
// than this to it. A value exactly half way is not shown by either neighbour.
double displayResolution(const std::string& display) {
    const std::string clean = trimmed(display);
    const std::size_t point = clean.find('.');
    int decimals = 0;
    if (point != std::string::npos) {
        for (std::size_t i = point + 1; i < clean.size() && std::isdigit(static_cast<unsigned char>(clean[i])); ++i) {
            ++decimals;
        }
    }
    return 0.5 * std::pow(10.0, -decimals) * (1.0 - 1e-9);
}

class ParameterProbe {
public:
    ParameterProbe(EffectParameters& parameters, int index) : parameters_(parameters), index_(index) {}

    std::string displayAt(double normalised) {
        parameters_.set(index_, static_cast<float>(normalised));
        return parameters_.display(index_);
    }
    std::optional<double> numberAt(double normalised) { return leadingNumber(displayAt(normalised)); }
    bool displaysNumbers() { return numberAt(0.0).has_value() && numberAt(1.0).has_value(); }
    // Whether the display now shows target, to its last digit.
    bool showsNow(double target) {
        const std::string shown = parameters_.display(index_);
        const std::optional<double> number = leadingNumber(shown);
        return number && std::abs(*number - target) <= displayResolution(shown);
    }
    std::string label() { return trimmed(parameters_.label(index_)); }
    // What a display shows after its number ("250 Hz" shows "Hz").
    std::string displayedUnit() {
        const std::optional<NumberAndUnit> parsed = numberAndUnit(displayAt(0.0));
        return parsed ? parsed->unit : std::string();
    }
    bool setFromText(const std::string& text) { return parameters_.setFromText(index_, text); }
    std::string describe() const {
        return "parameter " + std::to_string(index_) + " (" + trimmed(parameters_.name(index_)) + ")";
    }

private:
    EffectParameters& parameters_;
    int index_;
};

// The number typed for a numeric parameter, with its unit checked: none, the
// parameter's label or the unit its display shows, in any case and spacing.
double typedNumber(ParameterProbe& probe, const std::string& typed) {
    const std::optional<NumberAndUnit> parsed = numberAndUnit(typed);
    if (!parsed) throw ParameterError("value " + typed + " of " + probe.describe() + " is not a number");
    if (parsed->unit.empty()) return parsed->number;
    const std::string label = probe.label();
    const std::string shownUnit = probe.displayedUnit();
    if ((!label.empty() && equalIgnoringCase(parsed->unit, label)) ||
        (!shownUnit.empty() && equalIgnoringCase(parsed->unit, shownUnit))) {
        return parsed->number;
    }
    const std::string unit = !label.empty() ? label : shownUnit;
    throw ParameterError("value " + typed + " of " + probe.describe() + " has an unknown unit '" + parsed->unit +
                         "' (" + (unit.empty() ? "it has none" : "its unit is " + unit) + ")");
}

// The normalised value whose display is the number target, for numeric
// displays that rise or fall steadily with the normalised value. The plug-in's
// own conversion comes first, then the straight line between the two ends
// (exact for linear parameters: Gain=1 is 1.0); only when neither shows the
// value is the stretch of normalised values that display it searched for,
// and its middle taken. Nothing when the plug-in's own conversion set it.
std::optional<double> displayedNumber(ParameterProbe& probe, double target, const std::string& typed) {
    const double atZero = *probe.numberAt(0.0);
    const double atOne = *probe.numberAt(1.0);
    const double sign = atOne >= atZero ? 1.0 : -1.0;
    const auto signedAt = [&](double normalised) {
        const std::optional<double> number = probe.numberAt(normalised);
        if (!number) throw ParameterError(probe.describe() + " does not display numbers throughout its range");
        return sign * *number;
    };
    const double goal = sign * target;
    const double low = sign * atZero;
    const double high = sign * atOne;
    const double tolerance = displayResolution(probe.displayAt(0.0));
    if (goal < low - tolerance || goal > high + tolerance) {
        throw ParameterError("value " + typed + " out of range for " + probe.describe() + ": " +
                             trimmed(probe.displayAt(0.0)) + " .. " + trimmed(probe.displayAt(1.0)));
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", target);
    if (probe.setFromText(text) && probe.showsNow(target)) return std::nullopt;
    const double straight = atOne != atZero ? std::clamp((target - atZero) / (atOne - atZero), 0.0, 1.0) : 0.0;
    probe.displayAt(straight);
    if (probe.showsNow(target)) return straight;

    // First normalised value that displays at least the goal ...
    double first = 0.0;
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
    if (high > goal) {
        double below = 0.0, above = 1.0;
        for (int step = 0; step < kBisectionSteps; ++step) {
            const double middle = 0.5 * (below + above);
            (signedAt(middle) <= goal ? below : above) = middle;
        }
        last = below;
    }
    double chosen = 0.5 * (first + last);
    if (first > last) {
        chosen = std::abs(signedAt(first) - goal) <= std::abs(signedAt(last) - goal) ? first : last;
    }
    const std::string shown = probe.displayAt(chosen);
    if (!probe.showsNow(target)) {
        throw ParameterError("no setting of " + probe.describe() + " displays " + typed +
                             " (nearest: " + trimmed(shown) + ")");
    }
    return chosen;
}

// A text the display shows, and the widest stretch of normalised values
// (in probe steps) over which it shows it.
struct Option {
    std::string text;
    int start;
    int length;
    double middle() const { return 0.5 * (start + start + length - 1) / kOptionProbes; }
};

std::vector<Option> optionsOf(ParameterProbe& probe) {
    std::vector<Option> runs;
    for (int i = 0; i <= kOptionProbes; ++i) {
        const std::string shown = trimmed(probe.displayAt(static_cast<double>(i) / kOptionProbes));
        if (!runs.empty() && runs.back().text == shown) {
            ++runs.back().length;
        } else {
            runs.push_back(Option{shown, i, 1});
        }
    }
    std::vector<Option> options;
    for (const Option& run : runs) {
        const auto known =
            std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.text == run.text; });
        if (known == options.end()) {
            options.push_back(run);
        } else if (run.length > known->length) {
            *known = run;
        }
    }
    return options;
}

// The option a typed text means: the option itself in any case; a number
// that only one option shows ("4" for "4x"); on or off for a switch with an
// ON or OFF position, the other position meaning the opposite.
const Option* matchOption(const std::vector<Option>& options, const std::string& typed) {
    for (const Option& option : options) {
        if (equalIgnoringCase(option.text, typed)) return &option;
    }
    if (const std::optional<double> number = wholeNumber(typed)) {
        const Option* only = nullptr;
        for (const Option& option : options) {
            if (leadingNumber(option.text) != number) continue;
            if (only != nullptr) return nullptr;
            only = &option;
        }
        if (only != nullptr) return only;
    }
    if (options.size() == 2) {
        for (const auto& [word, opposite] : {std::pair{"on", "off"}, std::pair{"off", "on"}}) {
            if (!equalIgnoringCase(typed, word)) continue;
            for (std::size_t i = 0; i < 2; ++i) {
                if (equalIgnoringCase(options[i].text, opposite)) return &options[1 - i];
            }
        }
    }
    return nullptr;
}

double displayedOption(ParameterProbe& probe, const std::string& typed) {
    const std::vector<Option> options = optionsOf(probe);
    if (const Option* option = matchOption(options, typed)) return option->middle();
    std::string choices;
    for (const Option& option : options) choices += (choices.empty() ? "" : ", ") + option.text;
    throw ParameterError("value " + typed + " is not an option of " + probe.describe() + " (options: " + choices + ")");
}

}  // namespace

ParameterAssignment parseParameterAssignment(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw ParameterError("parameter setting '" + text + "' is not NAME=VALUE");
    ParameterAssignment assignment{trimmed(std::string_view(text).substr(0, equals)),
                                   trimmed(std::string_view(text).substr(equals + 1))};
    if (assignment.parameter.empty() || assignment.value.empty()) {
        throw ParameterError("parameter setting '" + text + "' is not NAME=VALUE");
    }
    return assignment;
}

int findParameter(const EffectParameters& parameters, const std::string& text) {
    const bool isIndex =
        !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    if (isIndex) {
        const long index = text.size() <= 9 ? std::strtol(text.c_str(), nullptr, 10) : -1;
        if (index < 0 || index >= parameters.count()) {
            throw ParameterError("unknown parameter index " + text + " (the plug-in has parameters 0 .. " +
                                 std::to_string(parameters.count() - 1) + ")");
        }
        return static_cast<int>(index);
    }
    std::vector<std::string> names;
    for (int index = 0; index < parameters.count(); ++index) names.push_back(trimmed(parameters.name(index)));
    const ParameterNameMatch match = matchParameterName(trimmed(text), names);
    if (match.index >= 0) return match.index;
    if (!match.ambiguous.empty()) {
        std::string fitting;
        for (const std::string& name : match.ambiguous) fitting += (fitting.empty() ? "" : ", ") + name;
        throw ParameterError("parameter name " + text + " fits " + fitting + "; give more of the name or its index");
    }
    const std::vector<std::string> near = nearestNames(text, names);
    std::string hint;
    for (const std::string& name : near) hint += (hint.empty() ? "; did you mean " : " or ") + name;
    throw ParameterError("unknown parameter " + text + (hint.empty() ? " (see --list-params)" : hint + "?"));
}

void applyParameterAssignment(EffectParameters& parameters, const ParameterAssignment& assignment) {
    const int index = findParameter(parameters, assignment.parameter);
    const std::string& value = assignment.value;
    if (value.front() == '@') {
        const std::optional<double> number = wholeNumber(value.substr(1));
        if (!number) throw ParameterError("normalised value " + value + " is not a number");
        if (*number < 0.0 || *number > 1.0)
            throw ParameterError("normalised value " + value + " out of range @0 .. @1");
        parameters.set(index, static_cast<float>(*number));
        return;
    }
    const float before = parameters.value(index);
    ParameterProbe probe(parameters, index);
    try {
        const std::optional<double> normalised = probe.displaysNumbers()
                                                     ? displayedNumber(probe, typedNumber(probe, value), value)
                                                     : displayedOption(probe, value);
        if (normalised) parameters.set(index, static_cast<float>(*normalised));
    } catch (const ParameterError&) {
        parameters.set(index, before);
        throw;
    }
}
