#include "runtime/SliderDefaults.h"

#include "runtime/Tavrin.h"

#include <vector>

int ResetSlidersToDefaults(TTavrin& runtime) {
    std::vector<std::int32_t> changed;
    for (std::size_t parameter = 0; parameter < runtime.SliderInfos.size(); ++parameter) {
        const SliderInfo& info = runtime.SliderInfos[parameter];
        // A record whose value entry lies outside the array has no value.
        if (info.Index < 0 || info.Index >= TTavrin::SliderValueCount) continue;
        double& value = runtime.SliderValues[static_cast<std::size_t>(info.Index)];
        if (value == info.Default) continue;
        // The declared default itself, as a fresh instance has it.
        value = info.Default;
        if (info.BoundVariable != nullptr) *info.BoundVariable = info.Default;
        changed.push_back(static_cast<std::int32_t>(parameter));
    }
    if (changed.empty()) return 0;
    runtime.DoSlider();
    for (const std::int32_t parameter : changed) {
        runtime.Gestures.Change(parameter, runtime.SliderToNormalized(parameter));
    }
    runtime.RedrawPending = true;
    return static_cast<int>(changed.size());
}
