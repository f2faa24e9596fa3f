// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/UserPresetMenu.h"

#include "editor/EditorClient.h"
#include "editor/PanelWindow.h"
#include "effect/CabinetResponses.h"
#include "effect/PresetChunk.h"
#include "effect/TTavrinEffect.h"
#include "panel/PresetList.h"
#include "platform/vst2/PresetFileFormat.h"
#include "runtime/DebugLog.h"

#include <cmath>
#include <memory>

namespace {

std::string Quoted(const std::string& name) { return "\u201c" + name + "\u201d"; }

// The chunk of the sound as it is: the settings, and the user's cabinet
// where they choose it.
std::vector<std::uint8_t> CurrentChunk(EditorClient& client, TTavrinEffect& runtime) {
    const PresetSettings settings = CurrentSettings(client, runtime);
    const bool playsUsers = std::lround(settings[ParameterIndex("Cabinet Type")]) == UserCabinetOption;
    const std::shared_ptr<const UserCabinet> cabinet = playsUsers ? runtime.UserCabinetInUse() : nullptr;
    return PresetChunkOf(settings, cabinet.get());
}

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

void AddUserPresetMenu(PanelWindow& window, EditorClient& client, TTavrinEffect& runtime) {
    UserPresetActions actions;
    actions.load = [&client, &runtime](const std::string& name) {
        try {
            const std::vector<std::uint8_t> chunk =
                userpresets::ReadChunk(userpresets::FileOf(userpresets::DefaultFolder(), name),
                                       OurPresetIdentity().uniqueId, PresetChunkProblem);
            if (std::optional<UserCabinet> cabinet = PresetCabinetOf(chunk))
                runtime.UseUserCabinet(std::make_shared<const UserCabinet>(std::move(*cabinet)));
            ApplySettings(client, runtime, PresetSettingsOf(chunk));
        } catch (const presetfile::FileError& error) {
            DebugLog(std::string("user preset not loaded: ") + error.what());
        }
    };
    actions.save = [&window, &client, &runtime] {
        window.AskText("Save preset as", "", [&client, &runtime](const std::string& name) {
            const PresetIdentity& identity = OurPresetIdentity();
            return userpresets::Save(userpresets::DefaultFolder(), name, identity.uniqueId, identity.version,
                                     identity.parameterCount, CurrentChunk(client, runtime));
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
