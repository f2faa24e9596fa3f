// SPDX-License-Identifier: GPL-3.0-or-later
// Where the amplifier panel's controls sit and what each knob sets, made from
// the parameter table: for every knob its slider with the range, the step a
// drag lands on and the right-click value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "effect/PanelArea.h"
#include "effect/PreampParameters.h"

// The panel's size in pixels, which is the editor's size in every format.
inline constexpr int PanelWidth = 704;
inline constexpr int PanelHeight = 272;

struct PanelKnobLayout {
    // The name printed above the knob, which its value readout repeats.
    std::string_view caption;
    int slider;
    double defaultValue;
    double min;
    double max;
    double step;
    PanelArea area;
};

inline constexpr std::size_t PanelKnobCount = static_cast<std::size_t>(
    std::count_if(PreampParameters.begin(), PreampParameters.end(),
                  [](const PreampParameter& parameter) { return parameter.panel == PanelControl::Knob; }));

// In the order in which a pass handles them, left to right.
inline constexpr std::array<PanelKnobLayout, PanelKnobCount> PanelKnobs = [] {
    std::array<PanelKnobLayout, PanelKnobCount> knobs{};
    std::size_t next = 0;
    for (const PreampParameter& parameter : PreampParameters)
        if (parameter.panel == PanelControl::Knob)
            knobs[next++] = {parameter.panelCaption, parameter.slider,    parameter.defaultValue, parameter.min,
                             parameter.max,          parameter.panelStep, parameter.panelArea};
    return knobs;
}();

// The value readout: a box centred over the knob's caption.
inline constexpr double PanelReadoutTop = 146;
inline constexpr double PanelReadoutBottom = 164;
inline constexpr double PanelReadoutPadding = 6;

// The standby switch: lever up (frame 0) is standby, lever down (frame 1) ON.
inline constexpr const PreampParameter& PanelSwitchParameter = ParameterNamed("Standby");
inline constexpr int PanelSwitchSlider = PanelSwitchParameter.slider;
inline constexpr double PanelSwitchDefault = PanelSwitchParameter.defaultValue;
inline constexpr PanelArea PanelSwitchArea = PanelSwitchParameter.panelArea;

// Image slots of the panel's pictures.
inline constexpr int PanelSkinImage = 0;
inline constexpr int PanelKnobImage = 1;
inline constexpr int PanelSwitchImage = 2;
