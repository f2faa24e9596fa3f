// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactoryPresetChoice.h"

#include "EffectParameters.h"
#include "PluginInstance.h"
#include "RenderError.h"

#include <charconv>
#include <cmath>

namespace {

// Turns factory presets into the text settings the command line takes, and puts them on a plug-in
// as such. factoryPresetSettings pairs each parameter's name with the text valueText makes of its
// stored value; both the printed list and applyFactoryPreset go through it, so what is listed is
// also what gets set. The entries of a preset's values follow the order of PreampParameters, which
// is why hasGromblerParameters checks names by position before applyFactoryPreset assigns
// anything.
std::string valueText(const PreampParameter& parameter, double value) {
    if (!parameter.options.empty()) {
        const double last = static_cast<double>(parameter.options.size() - 1);
        // Scales the parameter's range onto the option indices: with three options over 0 to 1, a
        // value of 0.5 gives 0.5 * 2 / 1 = 1, the middle one. Rounding absorbs small
        // floating-point errors that truncation would turn into the option below.
        const auto option =
            static_cast<std::size_t>(std::lround((value - parameter.min) * last / (parameter.max - parameter.min)));
        return std::string(parameter.options[option]);
    }
    char buffer[32];
    // Writes the shortest text that reads back as the same double, whatever the locale, so -4.0
    // becomes "-4". No terminator is written, so the string is built from the end pointer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr) + std::string(parameter.label);
}

std::string trimmedName(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

std::vector<ParameterAssignment> factoryPresetSettings(const FactoryPreset& preset) {
    std::vector<ParameterAssignment> settings;
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        settings.push_back({std::string(PreampParameters[p].name), valueText(PreampParameters[p], preset.values[p])});
    return settings;
}

void printFactoryPresets(std::FILE* stream) {
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        std::fprintf(stream, "%-*s", static_cast<int>(FactoryPresetNameLength + 1), std::string(preset.name).c_str());
        const char* separator = "";
        for (const ParameterAssignment& setting : factoryPresetSettings(preset)) {
            std::fprintf(stream, "%s%s=%s", separator, setting.parameter.c_str(), setting.value.c_str());
            separator = ", ";
        }
        std::fprintf(stream, "\n");
    }
}

bool hasGromblerParameters(const PluginInstance& plugin) {
    const EffectParameters& parameters = plugin.parameters();
    // The count comes first because the loop uses the plug-in's index on our table; with equal
    // counts it stays in range.
    bool fits = parameters.count() == static_cast<int>(PreampParameters.size());
    for (int index = 0; fits && index < parameters.count(); ++index)
        fits = trimmedName(parameters.name(index)) == PreampParameters[static_cast<std::size_t>(index)].name;
    return fits;
}

void applyFactoryPreset(PluginInstance& plugin, const FactoryPreset& preset) {
    EffectParameters& parameters = plugin.parameters();
    if (!hasGromblerParameters(plugin))
        throw UsageError("--preset sets Grombler's parameters, and this plug-in (" + plugin.effectName() +
                         ") has others");
    for (const ParameterAssignment& setting : factoryPresetSettings(preset))
        applyParameterAssignment(parameters, setting);
    // The program takes the preset's name (a saved .fxp carries it); the
    // state itself holds no name, so it stays what the knobs give.
    plugin.setProgramName(std::string(preset.name));
}
