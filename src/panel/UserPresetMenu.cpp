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

// Builds the user preset section and carries out its items on the preset files and the running
// instance. Each time the section's callback runs, it reads the current settings, lists the folder
// and lets UserPresetSection turn both into items whose closures carry the preset's name. Saving
// and renaming return their problem text to the window's prompt, while failed loads and deletions
// go to the debug log. The closures refer to window, client and runtime without owning them, so
// these must outlive the menu.
std::string Quoted(const std::string& name) { return "\u201c" + name + "\u201d"; }

// The chunk of the sound as it is: the settings, and the user's cabinet
// where they choose it.
std::vector<std::uint8_t> CurrentChunk(EditorClient& client, TTavrinEffect& runtime) {
    // CurrentSettings takes the client's lock and releases it before returning, so the cabinet
    // below is fetched outside that lock.
    const PresetSettings settings = CurrentSettings(client, runtime);
    // Settings are doubles, so the value is rounded to a whole option number before it is
    // compared.
    const bool playsUsers = std::lround(settings[ParameterIndex("Cabinet Type")]) == UserCabinetOption;
    // The shared pointer keeps the cabinet alive while PresetChunkOf works from the raw one. It
    // stays null when the settings choose another cabinet, even if a user's cabinet is loaded.
    const std::shared_ptr<const UserCabinet> cabinet = playsUsers ? runtime.UserCabinetInUse() : nullptr;
    return PresetChunkOf(settings, cabinet.get());
}

}  // namespace

std::vector<userpresets::ListedPreset> ListUserPresets() {
    return userpresets::List(userpresets::DefaultFolder(), OurPresetIdentity().uniqueId, PresetChunkProblem);
}

PanelMenuSection UserPresetSection(const PreampSettings& current, const std::vector<userpresets::ListedPreset>& listed,
                                   const std::string& chosen, const UserPresetActions& actions) {
    // The chosen preset while the settings are its own, else the first they are.
    std::vector<bool> matches(listed.size(), false);
    // The list's size stands for no match, so no item is marked and the rename and delete items
    // are left out.
    std::size_t shown = listed.size();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const userpresets::ListedPreset& preset = listed[i];
        if (!preset.damage.empty()) continue;
        try {
            matches[i] = SettingsMatchChunk(
                current, userpresets::ReadChunk(preset.file, OurPresetIdentity().uniqueId, PresetChunkProblem));
        } catch (const presetfile::FileError&) {
            // Changed since it was listed: not the current one.
        }
        // The first match is taken, and after that only a match with the chosen name replaces it.
        // If presets 1 and 3 match and 3 is chosen, shown goes from 1 to 3; if the chosen one is
        // 2, which does not match, it stays 1.
        if (matches[i] && (shown == listed.size() || preset.name == chosen)) shown = i;
    }
    PanelMenuSection section{"User presets", {}};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const userpresets::ListedPreset& preset = listed[i];
        if (!preset.damage.empty()) {
            // Shown so the user knows the file is there; picking it loads nothing.
            section.items.push_back({DamagedPresetLabel(preset.name), false, [] {}});
            continue;
        }
        // The action and the name are copied into the closure, since the item can outlive the
        // listed vector.
        section.items.push_back({preset.name, i == shown, [load = actions.load, name = preset.name] { load(name); }});
    }
    section.items.push_back({"Save preset\u2026", false, actions.save});
    if (shown < listed.size()) {
        const std::string& name = listed[shown].name;
        section.items.push_back(
            {"Rename " + Quoted(name) + "\u2026", false, [rename = actions.rename, name] { rename(name); }});
        section.items.push_back({"Delete " + Quoted(name), false, [remove = actions.remove, name] { remove(name); }});
    }
    return section;
}

void AddUserPresetMenu(PanelWindow& window, EditorClient& client, TTavrinEffect& runtime, SharedPresetChoice choice) {
    UserPresetActions actions;
    actions.load = [&client, &runtime, choice](const std::string& name) {
        try {
            // Read before anything is changed: when this throws, the cabinet, the choice and the
            // settings stay as they were.
            const std::vector<std::uint8_t> chunk =
                userpresets::ReadChunk(userpresets::FileOf(userpresets::DefaultFolder(), name),
                                       OurPresetIdentity().uniqueId, PresetChunkProblem);
            // Handed over before the settings are applied, so the cabinet is there when they
            // select it. A preset without one leaves the effect's cabinet alone.
            if (std::optional<UserCabinet> cabinet = PresetCabinetOf(chunk))
                runtime.UseUserCabinet(std::make_shared<const UserCabinet>(std::move(*cabinet)));
            choice->name = name;
            ApplySettings(client, runtime, PresetSettingsOf(chunk));
        } catch (const presetfile::FileError& error) {
            DebugLog(std::string("user preset not loaded: ") + error.what());
        }
    };
    actions.save = [&window, &client, &runtime, choice] {
        window.AskText("Save preset as", "", [&client, &runtime, choice](const std::string& name) {
            const PresetIdentity& identity = OurPresetIdentity();
            // The chunk is taken when the prompt hands over the name, not when the menu item is
            // picked, so changes made in between are saved too.
            std::string problem =
                userpresets::Save(userpresets::DefaultFolder(), name, identity.uniqueId, identity.version,
                                  identity.parameterCount, CurrentChunk(client, runtime));
            if (problem.empty()) choice->name = name;
            return problem;
        });
    };
    actions.rename = [&window, choice](const std::string& name) {
        window.AskText("Rename " + Quoted(name) + " to", name, [name, choice](const std::string& newName) {
            // An unchanged name counts as success without touching the file, and still makes this
            // preset the choice.
            std::string problem =
                newName == name ? std::string() : userpresets::Rename(userpresets::DefaultFolder(), name, newName);
            if (problem.empty()) choice->name = newName;
            return problem;
        });
    };
    actions.remove = [](const std::string& name) {
        if (const std::string problem = userpresets::Remove(userpresets::DefaultFolder(), name); !problem.empty())
            DebugLog("user preset not deleted: " + problem);
    };
    window.AddMenuSection([&client, &runtime, actions, choice] {
        return UserPresetSection(CurrentSettings(client, runtime), ListUserPresets(), choice->name, actions);
    });
}
