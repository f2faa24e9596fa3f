// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PresetList.h"

#include <algorithm>

#include "effect/PresetChunk.h"
#include "panel/UserPresetMenu.h"
#include "platform/vst2/PresetFileFormat.h"

// Merges the factory bank and the user's preset files into one ordered list, compares settings
// with a preset and steps through the list by name. The list is built afresh on each call, and
// every user preset not listed as damaged is read again for its values, so a file that fails at
// that point is still listed, but marked. SteppedPreset returns a pointer into the caller's
// vector, so the vector must outlive the pointer and stay unchanged while it is used.
std::vector<ListedPreset> PresetListWithDamaged() {
    std::vector<ListedPreset> list;
    for (const FactoryPreset& preset : FactoryPresetBank()) list.push_back({std::string(preset.name), preset.values});
    // The user's own after the bank.
    for (const userpresets::ListedPreset& preset : ListUserPresets()) {
        if (preset.damage.empty()) {
            try {
                list.push_back({preset.name, PresetSettingsOf(userpresets::ReadChunk(
                                                 preset.file, OurPresetIdentity().uniqueId, PresetChunkProblem))});
                // Skips the damaged entry below, which is reached only by a listed damage or a
                // failed read.
                continue;
            } catch (const presetfile::FileError&) {
                // Changed since it was listed: damaged now.
            }
        }
        list.push_back({preset.name, {}, true});
    }
    return list;
}

std::vector<ListedPreset> PresetList() {
    // A damaged one is not walked to.
    std::vector<ListedPreset> list = PresetListWithDamaged();
    std::erase_if(list, [](const ListedPreset& preset) { return preset.damaged; });
    return list;
}

std::string DamagedPresetLabel(const std::string& name) { return name + " (damaged)"; }

bool SettingsShowPreset(const PreampSettings& settings, const PreampSettings& preset) {
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        if (!SettingShows(PreampParameters[p], settings[p], preset[p])) return false;
    return true;
}

const ListedPreset* SteppedPreset(const std::vector<ListedPreset>& list, const std::string& from, int step) {
    if (list.empty()) return nullptr;
    const auto count = static_cast<long>(list.size());
    const auto found =
        std::find_if(list.begin(), list.end(), [&from](const ListedPreset& preset) { return preset.name == from; });
    long index = 0;
    // The second remainder brings a negative one back into range: with 5 presets, step -1 from
    // index 0 gives (-1 + 5) % 5 = 4, and step 1 from index 4 gives 0. For an unknown name only
    // the sign of step counts.
    if (found != list.end())
        index = ((found - list.begin() + step) % count + count) % count;
    else
        index = step < 0 ? count - 1 : 0;
    return &list[static_cast<std::size_t>(index)];
}
