// SPDX-License-Identifier: GPL-3.0-or-later
// The preamp's parameters, one record each, in the host's parameter order:
// the amplifier's ten, then the cabinet after it. Everything else is made from this table: the slider declarations
// (TTavrinEffect.cpp), the panel's knob list and switch (PanelLayout.h) and the
// named slider numbers the sections use (Slider:: below). A plug-in format
// glue lists its parameters by iterating PreampParameters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "effect/PanelArea.h"

// Which control of the amplifier panel sets the parameter, if any.
enum class PanelControl { None, Knob, Switch };

struct PreampParameter {
    // The number hosts know the parameter by (today the VST 2.x parameter
    // number); saved projects and automation refer to it, so it never changes.
    std::uint32_t id;
    // The LV2 port symbol, which LV2 sessions and presets store: fixed once
    // released, whatever the display name becomes.
    std::string_view symbol;
    // The slider number the sections use (1..64 are saved in the state).
    int slider;
    // Shown by the host, and the key hosts store automation and sessions by.
    std::string_view name;
    std::string_view label;
    double defaultValue;
    double min;
    double max;
    // The step the host's normalised value is quantised to.
    double step;
    // Texts shown for the values 0, 1, ... instead of the number; none when empty.
    std::span<const std::string_view> options;
    PanelControl panel = PanelControl::None;
    // The step a knob drag lands on, which for sliders 1 to 3 is coarser than
    // the declared one; 0 without a knob.
    double panelStep = 0;
    // Where the control sits, in editor pixels.
    PanelArea panelArea{};
    // The name the panel prints over the knob.
    std::string_view panelCaption{};
};

inline constexpr std::array<std::string_view, 2> StandbyOptions{"Standby", "ON"};
inline constexpr std::array<std::string_view, 4> OversampleOptions{"Off", "2x", "4x", "8x"};
inline constexpr std::array<std::string_view, 2> CabinetOptions{"Off", "On"};
// The factory cabinets by their names in FactoryCabinetBank(), in its order
// (tests hold the two together), then the response the user loaded (which the
// state carries).
inline constexpr std::array<std::string_view, 6> CabinetTypeOptions{"1x12 Open Back", "2x12",        "4x12 Closed Back",
                                                                    "1x15 Bass",      "1x10 Bright", "User"};

// The panel row of knobs (left to right) and the switch to their right.
// clang-format off
inline constexpr auto PreampParameters = std::to_array<PreampParameter>({
    {0, "hp_cutoff", 1, "Input HP Cutoff", "", 50, 0, 100, 0.00001, {}, PanelControl::Knob, 1, {88, 160, 152, 240}, "HP CUT"},
    {1, "hp_resonance", 2, "Input HP Resonance", "dB", 0, -16, 16, 0.00001, {}, PanelControl::Knob, 0.5, {152, 160, 216, 240}, "HP RES"},
    {2, "gain", 3, "Gain", "", 1, 0.1, 1, 0.001, {}, PanelControl::Knob, 0.01, {216, 160, 280, 240}, "GAIN"},
    {3, "stages", 4, "Stages", "", 9, 5, 10, 1, {}, PanelControl::Knob, 1, {280, 160, 344, 240}, "STAGES"},
    // Lever up (0) is standby, lever down (1) ON.
    {4, "standby", 5, "Standby", "", 1, 0, 1, 1, StandbyOptions, PanelControl::Switch, 0, {600, 160, 652, 228}},
    {5, "bass", 11, "Bass", "", 0.5, 0, 1, 0.01, {}, PanelControl::Knob, 0.01, {344, 160, 408, 240}, "BASS"},
    // "Midddle" with three d is the name hosts have always been shown: saved
    // sessions and automation lanes are keyed by it, so it stays.
    {6, "middle", 13, "Midddle", "", 0.5, 0, 1, 0.01, {}, PanelControl::Knob, 0.01, {408, 160, 472, 240}, "MIDDLE"},
    {7, "treble", 15, "Treble", "", 0.5, 0, 1, 0.01, {}, PanelControl::Knob, 0.01, {472, 160, 536, 240}, "TREBLE"},
    {8, "output", 16, "Output", "dB", 0, -24, 24, 0.5, {}, PanelControl::Knob, 0.5, {536, 160, 600, 240}, "OUTPUT"},
    {9, "oversample", 20, "Oversample", "", 3, 0, 3, 1, OversampleOptions},
    // The cabinet after the output level. Every default is 0, the value an
    // unused slider holds in a state chunk, so a state without a cabinet is
    // the chunk it always was, byte for byte.
    {10, "cabinet", 21, "Cabinet", "", 0, 0, 1, 1, CabinetOptions},
    {11, "cabinet_type", 22, "Cabinet Type", "", 0, 0, CabinetTypeOptions.size() - 1, 1, CabinetTypeOptions},
    {12, "cabinet_level", 23, "Cabinet Level", "dB", 0, -24, 24, 0.5, {}},
});
// clang-format on

// Hosts tell parameters apart by id and by symbol, so no two may share one.
consteval bool IdsAndSymbolsAreUnique() {
    for (std::size_t i = 0; i < PreampParameters.size(); ++i)
        for (std::size_t j = i + 1; j < PreampParameters.size(); ++j)
            if (PreampParameters[i].id == PreampParameters[j].id ||
                PreampParameters[i].symbol == PreampParameters[j].symbol)
                return false;
    return true;
}
static_assert(IdsAndSymbolsAreUnique(), "two parameters share an id or a symbol");

// Each parameter is a slider of its own among the 64 the state chunk saves.
consteval bool SlidersAreUniqueAndSaved() {
    for (std::size_t i = 0; i < PreampParameters.size(); ++i) {
        if (PreampParameters[i].slider < 1 || PreampParameters[i].slider > 64) return false;
        for (std::size_t j = i + 1; j < PreampParameters.size(); ++j)
            if (PreampParameters[i].slider == PreampParameters[j].slider) return false;
    }
    return true;
}
static_assert(SlidersAreUniqueAndSaved(), "two parameters share a slider, or one is not among the 64 saved");

// The record of a host-visible name; a name not in the table does not compile.
consteval const PreampParameter& ParameterNamed(std::string_view name) {
    for (const PreampParameter& parameter : PreampParameters)
        if (parameter.name == name) return parameter;
    throw "no parameter of that name";
}

// The host parameter number of a parameter: its place in the table.
consteval int ParameterIndex(std::string_view name) {
    for (std::size_t i = 0; i < PreampParameters.size(); ++i)
        if (PreampParameters[i].name == name) return static_cast<int>(i);
    throw "no parameter of that name";
}

// The slider numbers by meaning.
namespace Slider {
inline constexpr int Cutoff = ParameterNamed("Input HP Cutoff").slider;
inline constexpr int Resonance = ParameterNamed("Input HP Resonance").slider;
inline constexpr int Gain = ParameterNamed("Gain").slider;
inline constexpr int Stages = ParameterNamed("Stages").slider;
inline constexpr int Standby = ParameterNamed("Standby").slider;
inline constexpr int Bass = ParameterNamed("Bass").slider;
inline constexpr int Middle = ParameterNamed("Midddle").slider;
inline constexpr int Treble = ParameterNamed("Treble").slider;
inline constexpr int Output = ParameterNamed("Output").slider;
inline constexpr int Oversample = ParameterNamed("Oversample").slider;
inline constexpr int Cabinet = ParameterNamed("Cabinet").slider;
inline constexpr int CabinetType = ParameterNamed("Cabinet Type").slider;
inline constexpr int CabinetLevel = ParameterNamed("Cabinet Level").slider;
}  // namespace Slider
