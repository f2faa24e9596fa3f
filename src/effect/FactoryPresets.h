// The factory bank: named settings to start from, from clean to high gain,
// in each parameter's own units. Everything that offers presets is made from
// this one table: the LV2 bundle's presets, the .fxp files, the panel's menu
// and grombler-render's --preset. Every value is one a user can dial on the
// panel (on its knob's grid), so applying a preset through the ordinary
// parameter path leaves the same state as setting the knobs by hand.
//
// The Output column matches the bank's loudness: each preset renders the demo
// riff at about -18 LUFS, within 1 LU of the bank's median (tests/presets
// measures it with a loudness meter; docs/developing.md shows the table).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "effect/PreampParameters.h"

// Room for a program name in every format that stores one (the VST 2.x
// program name holds 24 characters with its terminator).
inline constexpr std::size_t FactoryPresetNameLength = 23;

// One value per parameter, in the order of PreampParameters. A row must name
// every column: a preset written before a parameter was added does not
// compile, rather than taking 0 for the new one.
struct FactoryPresetValues : std::array<double, PreampParameters.size()> {
    template <typename... Values>
    requires(sizeof...(Values) == PreampParameters.size()) constexpr FactoryPresetValues(Values... values)
        : std::array<double, PreampParameters.size()>{static_cast<double>(values)...} {}
};

struct FactoryPreset {
    std::string_view name;
    FactoryPresetValues values;
};

// clang-format off
// Columns: HP cutoff, HP resonance (dB), gain, stages, standby, bass, middle,
// treble, output (dB), oversample (0 off, 1 2x, 2 4x, 3 8x).
inline constexpr auto FactoryPresets = std::to_array<FactoryPreset>({
    {"Reamp Starting Point",  {20, 0,   0.50, 7,  1, 0.50, 0.50, 0.50,  -4.0, 2}},
    {"Clean",                 {15, 0,   0.12, 5,  1, 0.55, 0.45, 0.60,  19.5, 2}},
    {"Jangle Clean",          {25, 0,   0.18, 5,  1, 0.40, 0.40, 0.75,   15.0, 2}},
    {"Edge of Breakup",       {18, 0,   0.28, 6,  1, 0.50, 0.55, 0.55,   8.5, 2}},
    {"Blues Crunch",          {20, 1,   0.42, 6,  1, 0.50, 0.70, 0.50,   1.5, 2}},
    {"Classic Rock Rhythm",   {25, 1,   0.55, 7,  1, 0.55, 0.60, 0.55,  -5.5, 2}},
    {"Brown Crunch",          {22, 2,   0.68, 8,  1, 0.60, 0.55, 0.50,  -6.5, 2}},
    {"Singing Lead",          {20, 2,   0.85, 9,  1, 0.55, 0.75, 0.40,  -5.0, 3}},
    {"Modern High Gain",      {35, 3,   1.00, 10, 1, 0.60, 0.35, 0.45,  -2.5, 3}},
    {"Scooped Thrash",        {40, 4,   0.90, 10, 1, 0.70, 0.15, 0.50,  -3.0, 3}},
    {"Doom",                  {10, 4,   0.90, 9,  1, 0.85, 0.40, 0.30,  -2.0, 3}},
    {"Bass Grit",             { 5, 0,   0.35, 6,  1, 0.70, 0.50, 0.40,   6.5, 2}},
});
// clang-format on

// The bank for a preset list (the panel's menu, a host's program list).
constexpr std::span<const FactoryPreset> FactoryPresetBank() { return FactoryPresets; }

namespace factory_preset_detail {

constexpr double Absolute(double x) { return x < 0 ? -x : x; }

constexpr bool IsWhole(double x) {
    const double nearest = static_cast<double>(static_cast<long long>(x + (x < 0 ? -0.5 : 0.5)));
    return Absolute(x - nearest) < 1e-9;
}

// The grid a user lands on: the knob's drag step, else the declared step.
constexpr double DialStep(const PreampParameter& parameter) {
    return parameter.panelStep > 0 ? parameter.panelStep : parameter.step;
}

// Option parameters hold exactly an option's value (min + p * range / (n - 1)).
constexpr bool IsOptionValue(const PreampParameter& parameter, double value) {
    const double count = static_cast<double>(parameter.options.size());
    return IsWhole((value - parameter.min) * (count - 1) / (parameter.max - parameter.min));
}

constexpr bool IsDialable(const PreampParameter& parameter, double value) {
    if (value < parameter.min || value > parameter.max) return false;
    if (!parameter.options.empty()) return IsOptionValue(parameter, value);
    return IsWhole(value / DialStep(parameter));
}

// Names are shown in menus and host lists and make file names and LV2 URIs:
// letters, digits, spaces and hyphens, no space at either end.
constexpr bool IsPresetName(std::string_view name) {
    if (name.empty() || name.size() > FactoryPresetNameLength || name.front() == ' ' || name.back() == ' ')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-'))
            return false;
    return true;
}

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char SlugCharacter(char c) { return c == ' ' ? '-' : Lower(c); }

constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

constexpr bool SameSlug(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (SlugCharacter(a[i]) != SlugCharacter(b[i])) return false;
    return true;
}

consteval bool BankIsValid() {
    for (std::size_t i = 0; i < FactoryPresets.size(); ++i) {
        const FactoryPreset& preset = FactoryPresets[i];
        if (!IsPresetName(preset.name)) throw "a preset name is empty, too long or has a character files cannot hold";
        for (std::size_t j = i + 1; j < FactoryPresets.size(); ++j) {
            // Names also become file names and URIs, where case and spaces may not count.
            if (SameSlug(preset.name, FactoryPresets[j].name)) throw "two presets share a name";
            // The menu marks the one preset the settings match.
            if (preset.values == FactoryPresets[j].values) throw "two presets hold the same settings";
        }
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            if (!IsDialable(PreampParameters[p], preset.values[p]))
                throw "a preset value is outside its parameter's range or off the grid a user can dial";
        // A preset in standby would be silent.
        if (preset.values[ParameterIndex("Standby")] != ParameterNamed("Standby").max)
            throw "a preset leaves the amplifier in standby";
    }
    return true;
}
static_assert(BankIsValid());

}  // namespace factory_preset_detail

// The preset named (in any case); null when none is.
constexpr const FactoryPreset* FactoryPresetNamed(std::string_view name) {
    for (const FactoryPreset& preset : FactoryPresets)
        if (factory_preset_detail::SameIgnoringCase(preset.name, name)) return &preset;
    return nullptr;
}

// Whether a parameter's setting (as its slider holds it) shows a value: within
// half the parameter's declared step, which is as far as the slider's own
// quantisation may move a value. A menu applying a preset changes only the
// parameters whose setting does not show the preset's value yet.
constexpr bool SettingShows(const PreampParameter& parameter, double setting, double value) {
    return factory_preset_detail::Absolute(setting - value) < parameter.step / 2;
}

// The preset whose every value the settings (in table order) show; null when
// none does.
constexpr const FactoryPreset* MatchingFactoryPreset(std::span<const double, PreampParameters.size()> settings) {
    for (const FactoryPreset& preset : FactoryPresets) {
        bool matches = true;
        for (std::size_t p = 0; p < PreampParameters.size() && matches; ++p)
            matches = SettingShows(PreampParameters[p], settings[p], preset.values[p]);
        if (matches) return &preset;
    }
    return nullptr;
}

// A preset's name for files and URIs: lower case, hyphens for spaces.
inline std::string FactoryPresetSlug(const FactoryPreset& preset) {
    std::string slug;
    for (char c : preset.name) slug += factory_preset_detail::SlugCharacter(c);
    return slug;
}
