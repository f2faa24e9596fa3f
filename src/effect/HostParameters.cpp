#include "effect/HostParameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/SliderRules.h"

const PreampParameter* ParameterWithId(std::uint32_t id) {
    // The pointer must stay one into the table itself: PreampInstance subtracts the table's start
    // from it to get an index.
    for (const PreampParameter& parameter : PreampParameters)
        if (parameter.id == id) return &parameter;
    return nullptr;
}

SliderStepping ParameterStepping(const PreampParameter& parameter) {
    return SliderSteppingFor(parameter.min, parameter.max, parameter.step, parameter.options.size());
}

int ParameterStepCount(const PreampParameter& parameter) {
    const SliderStepping stepping = ParameterStepping(parameter);
    if (stepping.kind == SliderStepping::Continuous) return 0;
    // Counts intervals, not positions: first 0, last 10, step 2 gives 5.
    return (stepping.last - stepping.first) / stepping.step;
}

bool ParameterIsToggle(const PreampParameter& parameter) {
    return ParameterStepping(parameter).kind == SliderStepping::Switch;
}

bool ParameterIsList(const PreampParameter& parameter) {
    return !parameter.options.empty() && !ParameterIsToggle(parameter);
}

double ParameterOptionValue(const PreampParameter& parameter, std::size_t option) {
    return SliderOptionValue(option, parameter.min, parameter.max, parameter.options.size());
}

double ParameterInRange(const PreampParameter& parameter, double plain) {
    // The slider rule rounds to its step and may land a rounding beyond an
    // end (a step of 1e-5 takes 100 to 100.00000000000001); hosts are told
    // values of the range. A NaN stays one.
    return std::isnan(plain) ? plain : std::clamp(plain, parameter.min, parameter.max);
}

double ParameterNormalised(const PreampParameter& parameter, double plain) {
    const double range = parameter.max - parameter.min;
    if (range == 0.0) return 0.0;
    return (ParameterInRange(parameter, plain) - parameter.min) / range;
}

double ParameterPlain(const PreampParameter& parameter, double normalised) {
    return ParameterInRange(parameter, SliderValueHeld(parameter.min + normalised * (parameter.max - parameter.min),
                                                       parameter.min, parameter.max, parameter.step));
}

std::string ParameterValueText(const PreampParameter& parameter, double plain) {
    // The value as the slider takes it: a setting that runs at -3.5 dB reads so.
    if (parameter.options.empty())
        return SliderNumberText(
            ParameterInRange(parameter, SliderValueHeld(plain, parameter.min, parameter.max, parameter.step)));
    return std::string(
        parameter.options[SliderOptionAt(plain, parameter.min, parameter.max, parameter.options.size())]);
}

std::optional<double> ParameterValueFromText(const PreampParameter& parameter, std::string_view text) {
    for (std::size_t option = 0; option < parameter.options.size(); ++option)
        if (parameter.options[option] == text) return ParameterOptionValue(parameter, option);
    // A sign is written as people type it: "+3" is 3 (the number parser
    // takes only the minus).
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return ParameterInRange(parameter, SliderValueHeld(value, parameter.min, parameter.max, parameter.step));
}
