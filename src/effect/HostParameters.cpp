/*
 * Answers host queries by handing each parameter's range, step and option count to the slider
 * rules, keeping no state of its own. Stepping is worked out first, and the step count, toggle and
 * list answers derive from it. Text and normalised values convert to plain ones, held and
 * quantised unless an option name matched.
 */
#include "effect/HostParameters.h"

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

double ParameterNormalised(const PreampParameter& parameter, double plain) {
    const double range = parameter.max - parameter.min;
    if (range == 0.0) return 0.0;
    // Not clamped: a plain value outside the range gives a result outside 0..1.
    return (plain - parameter.min) / range;
}

double ParameterPlain(const PreampParameter& parameter, double normalised) {
    return SliderValueHeld(parameter.min + normalised * (parameter.max - parameter.min), parameter.min, parameter.max,
                           parameter.step);
}

std::string ParameterValueText(const PreampParameter& parameter, double plain) {
    if (parameter.options.empty()) return SliderNumberText(plain);
    return std::string(
        parameter.options[SliderOptionAt(plain, parameter.min, parameter.max, parameter.options.size())]);
}

std::optional<double> ParameterValueFromText(const PreampParameter& parameter, std::string_view text) {
    // Names go first, so an option whose name reads as a number gives its own value.
    for (std::size_t option = 0; option < parameter.options.size(); ++option)
        if (parameter.options[option] == text) return ParameterOptionValue(parameter, option);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse, so "3 dB" is refused; from_chars accepts "inf" and "nan", hence
    // the finite check.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return SliderValueHeld(value, parameter.min, parameter.max, parameter.step);
}
