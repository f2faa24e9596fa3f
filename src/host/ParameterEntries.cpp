// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/EntryFunctions.h"
#include "host/HostText.h"
#include "runtime/Tavrin.h"

namespace {

// The slider behind a host parameter number; null outside the declared ones.
const SliderInfo* sliderFor(COrvel* adapter, std::int32_t index) {
    const TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr || index < 0 || static_cast<std::size_t>(index) >= runtime->SliderInfos.size()) {
        return nullptr;
    }
    return &runtime->SliderInfos[static_cast<std::size_t>(index)];
}

}  // namespace

double OnGetParameter(COrvel* adapter, std::int32_t index) {
    return sliderFor(adapter, index) != nullptr ? RuntimeOf(adapter)->SliderToNormalized(index) : 0.0;
}

void OnSetParameter(COrvel* adapter, std::int32_t index, double value) {
    const SliderInfo* slider = sliderFor(adapter, index);
    if (slider == nullptr) {
        return;
    }
    TTavrin* runtime = RuntimeOf(adapter);
    const double before = runtime->SliderValues[static_cast<std::size_t>(slider->Index)];
    runtime->SliderFromNormalized(index, value);
    // The panel shows the new value at the next idle; a value the host only
    // repeats (its echo of a panel edit among them) redraws nothing.
    if (runtime->SliderValues[static_cast<std::size_t>(slider->Index)] != before) {
        runtime->RedrawPending = true;
    }
}

void OnGetParameterName(COrvel* adapter, std::int32_t index, char* text) {
    if (const SliderInfo* slider = sliderFor(adapter, index)) {
        CopyToHostBuffer(text, slider->Name, HostTextCapacity::kParameterText);
    }
}

void OnGetParameterLabel(COrvel* adapter, std::int32_t index, char* text) {
    if (const SliderInfo* slider = sliderFor(adapter, index)) {
        CopyToHostBuffer(text, slider->Label, HostTextCapacity::kParameterText);
    }
}

void OnGetParameterDisplay(COrvel* adapter, std::int32_t index, char* text) {
    if (sliderFor(adapter, index) != nullptr && text != nullptr) {
        CopyToHostBuffer(text, RuntimeOf(adapter)->SliderDisplayText(index), HostTextCapacity::kParameterText);
    }
}
