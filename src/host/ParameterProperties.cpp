// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ParameterProperties.h"

#include "host/HostText.h"
#include "runtime/Tavrin.h"

#include <cstring>

std::string ShortParameterLabel(std::string_view name) {
    constexpr std::size_t kLength = vst2::kVstMaxShortLabelLen - 1;
    std::string label(name);
    for (std::size_t i = label.size(); label.size() > kLength && i-- > 1;) {
        if (std::strchr("aeiou", label[i]) != nullptr && label[i - 1] != ' ') label.erase(i, 1);
    }
    if (label.size() > kLength) label.resize(kLength);
    return label;
}

bool DescribeParameterSteps(const TTavrin& runtime, vst2::Int32 index, vst2::VstParameterProperties& properties) {
    const SliderStepping stepping = runtime.SliderSteppingOf(index);
    if (stepping.kind == SliderStepping::Continuous) return false;

    properties = vst2::VstParameterProperties{};
    const std::string& name = runtime.SliderInfos[static_cast<std::size_t>(index)].Name;
    CopyToHostBuffer(properties.label, name, sizeof properties.label);
    CopyToHostBuffer(properties.shortLabel, ShortParameterLabel(name), sizeof properties.shortLabel);
    if (stepping.kind == SliderStepping::Switch) {
        properties.flags = vst2::kVstParameterIsSwitch;
        return true;
    }
    // setParameter takes a normalised value from every host, so the steps are
    // described in that scale: the integer bounds would make hosts (Ardour
    // among them) offer and send the slider's own numbers instead.
    const auto normalisedStep =
        static_cast<float>(static_cast<double>(stepping.step) / static_cast<double>(stepping.last - stepping.first));
    properties.flags = vst2::kVstParameterUsesFloatStep;
    properties.stepFloat = normalisedStep;
    properties.smallStepFloat = normalisedStep;
    properties.largeStepFloat = normalisedStep;
    return true;
}
