// SPDX-License-Identifier: GPL-3.0-or-later
// The presets the panel offers in order, as the bar's previous and next walk
// them: one list, so that every preset that joins it is walked too.
#pragma once

#include <string>
#include <vector>

#include "panel/PresetMenu.h"

struct ListedPreset {
    std::string name;
    PreampSettings values;
    // A user's preset file that does not load: listed so the user knows it
    // is there, never applied (its values are none of its own).
    bool damaged = false;
};

// The list as it is now: the factory bank, then the user's presets that load
// (by name, see UserPresetMenu.h).
std::vector<ListedPreset> PresetList();
// The same list with the user's damaged presets in their places, marked, as
// a menu shows them.
std::vector<ListedPreset> PresetListWithDamaged();

// A damaged preset's name as a list shows it.
std::string DamagedPresetLabel(const std::string& name);

// Whether the settings show every value of the preset (see SettingShows).
bool SettingsShowPreset(const PreampSettings& settings, const PreampSettings& preset);

// The preset step places from the named one, wrapping around; from no preset
// (a name not in the list) next is the first and previous the last. Null for
// an empty list.
const ListedPreset* SteppedPreset(const std::vector<ListedPreset>& list, const std::string& from, int step);
