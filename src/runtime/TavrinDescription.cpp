/*
 * Keeps slider records in declaration order, and a record's position there is the host's parameter
 * number, while its value sits in SliderValues under the record's own Index. Access by parameter
 * number goes through FindSlider, so an unknown number gets a neutral answer. A host change passes
 * from SliderFromNormalized to SliderFromValue, which asks SliderChangeFor what to store, updates
 * the array and the bound variable, then runs DoSlider. HoldRestoredSliders updates the same two
 * places after a load but leaves DoSlider to its caller.
 */
#include "runtime/TavrinDescription.h"

#include <utility>

#include "runtime/SliderRules.h"

std::int32_t CTavrinDescription::DeclareSlider(std::int32_t index, double* boundVariable, double defaultValue,
                                               double min, double max, double step, std::string label,
                                               std::string name) {
    // Only the array entry receives the default; the bound variable is not written here. When two
    // records share an index, the later default wins.
    if (index >= 0 && index < SliderValueCount) SliderValues[static_cast<std::size_t>(index)] = defaultValue;
    SliderInfo info;
    info.Index = index;
    info.BoundVariable = boundVariable;
    info.Default = defaultValue;
    info.Min = min;
    info.Max = max;
    info.Step = step;
    info.Label = std::move(label);
    info.Name = std::move(name);
    SliderInfos.push_back(std::move(info));
    return static_cast<std::int32_t>(SliderInfos.size()) - 1;
}

void CTavrinDescription::AddSliderOption(std::string text) {
    if (!SliderInfos.empty()) SliderInfos.back().Options.push_back(std::move(text));
}

const SliderInfo* CTavrinDescription::FindSlider(std::int32_t parameter) const {
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= SliderInfos.size()) return nullptr;
    const SliderInfo& info = SliderInfos[static_cast<std::size_t>(parameter)];
    // A record whose value entry lies outside the array has no value to offer.
    if (info.Index < 0 || info.Index >= SliderValueCount) return nullptr;
    return &info;
}

double CTavrinDescription::SliderToNormalized(std::int32_t parameter) const {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return 0.0;
    const double range = info->Max - info->Min;
    // An empty range has no position in it; report its start.
    if (range == 0.0) return 0.0;
    // Not clamped: with Min -60 and Max 0, a value of -15 gives 45 / 60 = 0.75, and a value
    // outside the range gives a result outside 0..1.
    return (SliderValues[static_cast<std::size_t>(info->Index)] - info->Min) / range;
}

void CTavrinDescription::SliderFromNormalized(std::int32_t parameter, double normalized) {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return;
    // The inverse mapping: 0.75 over -60..0 becomes -60 + 0.75 * 60 = -15. Range and step are
    // applied further on, in SliderFromValue.
    SliderFromValue(parameter, info->Min + normalized * (info->Max - info->Min));
}

void CTavrinDescription::SliderFromValue(std::int32_t parameter, double value) {
    const std::optional<double> changed = SliderChangeFor(parameter, value);
    if (!changed) return;
    // Cannot be null here: SliderChangeFor returns a value only after the same lookup succeeded.
    const SliderInfo* info = FindSlider(parameter);
    SliderValues[static_cast<std::size_t>(info->Index)] = *changed;
    if (info->BoundVariable != nullptr) *info->BoundVariable = *changed;
    // Runs last, so the slider section sees the new value in both places.
    DoSlider();
}

void CTavrinDescription::HoldRestoredSliders() {
    for (const SliderInfo& info : SliderInfos) {
        if (info.Index < 0 || info.Index >= SliderValueCount) continue;
        double& value = SliderValues[static_cast<std::size_t>(info.Index)];
        // Corrects the array entry in place through the reference, so the bound variable below
        // receives the corrected value.
        value = SliderValueRestored(value, info.Default, info.Min, info.Max, info.Step);
        if (info.BoundVariable != nullptr) *info.BoundVariable = value;
    }
}

std::optional<double> CTavrinDescription::SliderChangeFor(std::int32_t parameter, double x) const {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return std::nullopt;
    return SliderChangeFrom(SliderValues[static_cast<std::size_t>(info->Index)], x, info->Min, info->Max, info->Step);
}

std::string CTavrinDescription::SliderDisplayText(std::int32_t parameter) const {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return {};
    const double value = SliderValues[static_cast<std::size_t>(info->Index)];
    if (info->Options.empty()) return SliderNumberText(value);
    return info->Options[SliderOptionAt(value, info->Min, info->Max, info->Options.size())];
}

SliderStepping CTavrinDescription::SliderSteppingOf(std::int32_t parameter) const {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return {};
    return SliderSteppingFor(info->Min, info->Max, info->Step, info->Options.size());
}

std::int32_t CTavrinDescription::ParameterOfSlider(std::int32_t slider) const {
    for (std::size_t i = 0; i < SliderInfos.size(); ++i) {
        // The first match wins when several records carry the same slider number.
        if (SliderInfos[i].Index == slider) return static_cast<std::int32_t>(i);
    }
    return -1;
}
