// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/UserPresetMenu.h"

#include "editor/EditorClient.h"
#include "editor/PanelWindow.h"
#include "effect/PresetChunk.h"
#include "panel/PresetList.h"
#include "platform/vst2/PresetFileFormat.h"
#include "runtime/DebugLog.h"

namespace {

std::string Quoted(const std::string& name) { return "\u201c" + name + "\u201d"; }

}  // namespace

std::vector<userpresets::ListedPreset> ListUserPresets() {
    return userpresets::List(userpresets::DefaultFolder(), OurPresetIdentity().uniqueId, PresetChunkProblem);
}

PanelMenuSection UserPresetSection(const PreampSettings& current, const std::vector<userpresets::ListedPreset>& listed,
                                   const UserPresetActions& actions) {
    PanelMenuSection section{"User presets", {}};
    const userpresets::ListedPreset* shown = nullptr;
    for (const userpresets::ListedPreset& preset : listed) {
        if (!preset.damage.empty()) {
            // Shown so the user knows the file is there; picking it loads nothing.
            section.items.push_back({DamagedPresetLabel(preset.name), false, [] {}});
            continue;
        }
        bool matches = false;
        if (!shown) {
            try {
                matches = SettingsMatchChunk(
                    current, userpresets::ReadChunk(preset.file, OurPresetIdentity().uniqueId, PresetChunkProblem));
            } catch (const presetfile::FileError&) {
                // Changed since it was listed: not the current one.
            }
        }
        if (matches) shown = &preset;
        section.items.push_back({preset.name, matches, [load = actions.load, name = preset.name] { load(name); }});
    }
    section.items.push_back({"Save preset\u2026", false, actions.save});
    if (shown) {
        section.items.push_back({"Rename " + Quoted(shown->name) + "\u2026", false,
                                 [rename = actions.rename, name = shown->name] { rename(name); }});
        section.items.push_back(
            {"Delete " + Quoted(shown->name), false, [remove = actions.remove, name = shown->name] { remove(name); }});
    }
    return section;
}

void AddUserPresetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime) {
    UserPresetActions actions;
    actions.load = [&client, &runtime](const std::string& name) {
        try {
            const std::vector<std::uint8_t> chunk =
                userpresets::ReadChunk(userpresets::FileOf(userpresets::DefaultFolder(), name),
                                       OurPresetIdentity().uniqueId, PresetChunkProblem);
            const PresetSettings settings = PresetSettingsOf(chunk);
            ApplySettings(client, runtime, settings);
        } catch (const presetfile::FileError& error) {
            DebugLog(std::string("user preset not loaded: ") + error.what());
        }
    };
    actions.save = [&window, &client, &runtime] {
        window.AskText("Save preset as", "", [&client, &runtime](const std::string& name) {
            const PresetIdentity& identity = OurPresetIdentity();
            return userpresets::Save(userpresets::DefaultFolder(), name, identity.uniqueId, identity.version,
                                     identity.parameterCount, PresetChunkOf(CurrentSettings(client, runtime)));
        });
    };
    actions.rename = [&window](const std::string& name) {
        window.AskText("Rename " + Quoted(name) + " to", name, [name](const std::string& newName) {
            return newName == name ? std::string() : userpresets::Rename(userpresets::DefaultFolder(), name, newName);
        });
    };
    actions.remove = [](const std::string& name) {
        if (const std::string problem = userpresets::Remove(userpresets::DefaultFolder(), name); !problem.empty())
            DebugLog("user preset not deleted: " + problem);
    };
    window.AddMenuSection([&client, &runtime, actions] {
        return UserPresetSection(CurrentSettings(client, runtime), ListUserPresets(), actions);
    });
}
