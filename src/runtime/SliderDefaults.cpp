// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/SliderDefaults.h"

#include "runtime/Tavrin.h"

#include <vector>

namespace {

// The value entry of a declared slider; null for a record whose entry lies
// outside the array.
double* ValueOf(TTavrin& runtime, std::size_t parameter) {
    const SliderInfo& info = runtime.SliderInfos[parameter];
    if (info.Index < 0 || info.Index >= TTavrin::SliderValueCount) return nullptr;
    return &runtime.SliderValues[static_cast<std::size_t>(info.Index)];
}

// Sets a slider's value and its bound variable, and notes it as changed.
void Set(TTavrin& runtime, std::size_t parameter, double value, std::vector<std::int32_t>& changed) {
    *ValueOf(runtime, parameter) = value;
    const SliderInfo& info = runtime.SliderInfos[parameter];
    if (info.BoundVariable != nullptr) *info.BoundVariable = value;
    changed.push_back(static_cast<std::int32_t>(parameter));
}

int FinishPanelEdits(TTavrin& runtime, const std::vector<std::int32_t>& changed) {
    if (changed.empty()) return 0;
    runtime.DoSlider();
    for (const std::int32_t parameter : changed) {
        runtime.Gestures.Change(parameter, runtime.SliderToNormalized(parameter));
    }
    runtime.RedrawPending = true;
    return static_cast<int>(changed.size());
}

}  // namespace

int ResetSlidersToDefaults(TTavrin& runtime) {
    std::vector<std::int32_t> changed;
    for (std::size_t parameter = 0; parameter < runtime.SliderInfos.size(); ++parameter) {
        const double* value = ValueOf(runtime, parameter);
        // The declared default itself, as a fresh instance has it.
        const double fallback = runtime.SliderInfos[parameter].Default;
        if (value != nullptr && *value != fallback) Set(runtime, parameter, fallback, changed);
    }
    return FinishPanelEdits(runtime, changed);
}

int SetSlidersAsPanelEdits(TTavrin& runtime, std::span<const double> values) {
    std::vector<std::int32_t> changed;
    for (std::size_t parameter = 0; parameter < runtime.SliderInfos.size() && parameter < values.size(); ++parameter) {
        const double* value = ValueOf(runtime, parameter);
        const std::optional<double> taken =
            runtime.SliderChangeFor(static_cast<std::int32_t>(parameter), values[parameter]);
        if (value != nullptr && taken && *taken != *value) Set(runtime, parameter, *taken, changed);
    }
    return FinishPanelEdits(runtime, changed);
}
