#include "runtime/TavrinDescription.h"

#include <cmath>
#include <cstdio>
#include <utility>

std::int32_t CTavrinDescription::DeclareSlider(std::int32_t index, double* boundVariable, double defaultValue,
                                               double min, double max, double step, std::string label,
                                               std::string name) {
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
    return (SliderValues[static_cast<std::size_t>(info->Index)] - info->Min) / range;
}

void CTavrinDescription::SliderFromNormalized(std::int32_t parameter, double normalized) {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return;
    SliderFromValue(parameter, info->Min + normalized * (info->Max - info->Min));
}

void CTavrinDescription::SliderFromValue(std::int32_t parameter, double value) {
    const std::optional<double> changed = SliderChangeFor(parameter, value);
    if (!changed) return;
    const SliderInfo* info = FindSlider(parameter);
    SliderValues[static_cast<std::size_t>(info->Index)] = *changed;
    if (info->BoundVariable != nullptr) *info->BoundVariable = *changed;
    DoSlider();
}

std::optional<double> CTavrinDescription::SliderChangeFor(std::int32_t parameter, double x) const {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return std::nullopt;
    // A host control ends at the slider's bounds: a value beyond them is the
    // end it overshoots. A NaN passes both tests and is refused below.
    if (x < info->Min) {
        x = info->Min;
    } else if (x > info->Max) {
        x = info->Max;
    }
    const double q = info->Step > 0.0 ? std::floor((x + 0.5 * info->Step) / info->Step) * info->Step : x;
    // A host value that is not a finite number would poison every
    // coefficient derived from this slider; it is ignored like a non-change.
    if (!std::isfinite(q)) return std::nullopt;
    const double change = q - SliderValues[static_cast<std::size_t>(info->Index)];
    if (change > -0.00001 && change < 0.00001) return std::nullopt;
    return q;
}

std::string CTavrinDescription::SliderDisplayText(std::int32_t parameter) const {
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return {};
    const double value = SliderValues[static_cast<std::size_t>(info->Index)];
    const std::size_t optionCount = info->Options.size();
    if (optionCount == 0) {
        const int length = std::snprintf(nullptr, 0, "%.2f", value);
        if (length <= 0) return {};
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%.2f", value);
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    const double last = static_cast<double>(optionCount - 1);
    const double position = last * (value - info->Min) / (info->Max - info->Min);
    // Not a number (also from an empty range) and anything below the first
    // option select the first; anything past the last selects the last.
    std::size_t option = 0;
    if (position >= last)
        option = optionCount - 1;
    else if (position >= 1.0)
        option = static_cast<std::size_t>(position);
    return info->Options[option];
}

SliderStepping CTavrinDescription::SliderSteppingOf(std::int32_t parameter) const {
    SliderStepping stepping;
    const SliderInfo* info = FindSlider(parameter);
    if (info == nullptr) return stepping;
    if (info->Options.size() == 2 && info->Min == 0.0 && info->Max == 1.0) {
        stepping.kind = SliderStepping::Switch;
        stepping.last = 1;
        stepping.step = 1;
        return stepping;
    }
    const auto whole = [](double x) { return std::isfinite(x) && std::fabs(x) < 1e9 && x == std::trunc(x); };
    if (!whole(info->Min) || !whole(info->Max) || !whole(info->Step) || info->Step < 1.0 || info->Max <= info->Min)
        return stepping;
    // Host values are quantised counting from zero, so the steps land on the
    // bounds only when both are multiples of the step.
    if (std::fmod(info->Min, info->Step) != 0.0 || std::fmod(info->Max, info->Step) != 0.0) return stepping;
    stepping.kind = SliderStepping::Steps;
    stepping.first = static_cast<std::int32_t>(info->Min);
    stepping.last = static_cast<std::int32_t>(info->Max);
    stepping.step = static_cast<std::int32_t>(info->Step);
    return stepping;
}

std::int32_t CTavrinDescription::ParameterOfSlider(std::int32_t slider) const {
    for (std::size_t i = 0; i < SliderInfos.size(); ++i) {
        if (SliderInfos[i].Index == slider) return static_cast<std::int32_t>(i);
    }
    return -1;
}
