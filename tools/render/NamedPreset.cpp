// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamedPreset.h"

#include "FactoryPresetChoice.h"
#include "NearestNames.h"
#include "PresetFile.h"
#include "RenderError.h"
#include "platform/vst2/PresetFileFormat.h"
#include "platform/vst2/UserPresets.h"

#include <optional>
#include <vector>

namespace {

// Grombler's unique id, which its preset files carry; the plug-in checks it
// again when it loads one.
constexpr std::int32_t kGromblerId = static_cast<std::int32_t>(presetfile::FourCharacters("GM10"));

std::vector<userpresets::ListedPreset> userPresets() {
    return userpresets::List(userpresets::DefaultFolder(), kGromblerId, nullptr);
}

// Gives nothing for an unknown name but throws for a damaged preset, so the user learns the reason
// instead of being told the name doesn't exist.
std::optional<userpresets::ListedPreset> userPresetNamed(const std::string& name) {
    const std::vector<userpresets::ListedPreset> listed = userPresets();
    const userpresets::ListedPreset* found = userpresets::Find(listed, name);
    if (!found) return std::nullopt;
    if (!found->damage.empty())
        throw RenderError("user preset \"" + found->name + "\" is not loaded: " + found->damage);
    // Returned by value, since the list searched here ends with this function.
    return *found;
}

[[noreturn]] void refuseUnknownName(const std::string& name) {
    std::vector<std::string> names;
    for (const FactoryPreset& preset : FactoryPresetBank()) names.emplace_back(preset.name);
    for (const userpresets::ListedPreset& preset : userPresets()) names.push_back(preset.name);
    std::string hint;
    // The first candidate opens the bracket and later ones follow a comma, so A and B give (did
    // you mean "A", "B"?). Without a near name the hint stays empty.
    for (const std::string& candidate : nearestNames(name, names))
        hint += (hint.empty() ? " (did you mean \"" : ", \"") + candidate + "\"";
    if (!hint.empty()) hint += "?)";
    throw UsageError("no factory or user preset is named \"" + name + "\"" + hint + "; see --list-presets");
}

}  // namespace

void checkPresetName(const std::string& name) {
    // Factory names are tried first, so a user preset of the same name, even a damaged one, is not
    // looked at. applyNamedPreset keeps the same order, so both settle on the same preset.
    if (FactoryPresetNamed(name) || userPresetNamed(name)) return;
    refuseUnknownName(name);
}

void applyNamedPreset(PluginInstance& plugin, const std::string& name) {
    if (const FactoryPreset* preset = FactoryPresetNamed(name)) {
        applyFactoryPreset(plugin, *preset);
    } else if (const std::optional<userpresets::ListedPreset> user = userPresetNamed(name)) {
        loadPreset(plugin, user->file);
    } else {
        // Still needed after an earlier checkPresetName: the user presets are listed anew on each
        // call and may have changed since.
        refuseUnknownName(name);
    }
}

void printPresets(std::FILE* stream) {
    printFactoryPresets(stream);
    for (const userpresets::ListedPreset& preset : userPresets()) {
        std::fprintf(stream, "%-*s", static_cast<int>(FactoryPresetNameLength + 1), preset.name.c_str());
        // A damaged preset is still listed, with the reason in place of its path.
        if (preset.damage.empty()) {
            std::fprintf(stream, "(user preset) %s\n", preset.file.string().c_str());
        } else {
            std::fprintf(stream, "(user preset, damaged: %s)\n", preset.damage.c_str());
        }
    }
}
