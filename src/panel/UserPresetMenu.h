// SPDX-License-Identifier: GPL-3.0-or-later
// The "User presets" section of the panel's menu: the user's own presets
// (the files every format and program of this effect shares, see
// platform/vst2/UserPresets.h) by name, the one the current settings are
// marked (the chosen one, see PresetChoice.h, when it is among several that
// match), damaged files listed as such and never loaded; "Save preset…",
// which asks for a name on the panel, and rename and delete for the marked
// preset. Loading one sets every parameter it changes as a panel edit, as a
// factory preset does, and hands the panel's effect the user's cabinet the
// preset holds; saving keeps the cabinet the effect plays where the settings
// choose the user's.
#pragma once

#include "editor/PanelMenu.h"
#include "panel/PresetMenu.h"
#include "platform/vst2/UserPresets.h"

#include <functional>
#include <string>
#include <vector>

class EditorClient;
class PanelWindow;
class TTavrinEffect;

// What the section's items do; each answers empty or why it failed.
struct UserPresetActions {
    std::function<void(const std::string& name)> load;
    std::function<void()> save;
    std::function<void(const std::string& name)> rename;
    std::function<void(const std::string& name)> remove;
};

// The section for the listed presets, the current settings and the name of
// the chosen preset.
PanelMenuSection UserPresetSection(const PreampSettings& current, const std::vector<userpresets::ListedPreset>& listed,
                                   const std::string& chosen, const UserPresetActions& actions);

// The user's presets, each checked as the instance would take it.
std::vector<userpresets::ListedPreset> ListUserPresets();

// Adds the section to a window whose panel shows runtime through client (the
// folder read each time the menu opens). A preset loaded, saved or renamed
// becomes the choice.
void AddUserPresetMenu(PanelWindow& window, EditorClient& client, TTavrinEffect& runtime, SharedPresetChoice choice);
