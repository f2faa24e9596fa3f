// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PresetList.h"

#include <algorithm>

#include "effect/PresetChunk.h"
#include "panel/UserPresetMenu.h"
#include "platform/vst2/PresetFileFormat.h"

std::vector<ListedPreset> PresetList() {
    std::vector<ListedPreset> list;
    for (const FactoryPreset& preset : FactoryPresetBank()) list.push_back({std::string(preset.name), preset.values});
    // The user's own after the bank; a damaged one is not walked to.
    for (const userpresets::ListedPreset& preset : ListUserPresets()) {
        if (!preset.damage.empty()) continue;
        try {
            list.push_back({preset.name, PresetSettingsOf(userpresets::ReadChunk(
                                             preset.file, OurPresetIdentity().uniqueId, PresetChunkProblem))});
        } catch (const presetfile::FileError&) {
            // Changed since it was listed: left out this time.
        }
    }
    return list;
}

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
    if (found != list.end())
        index = ((found - list.begin() + step) % count + count) % count;
    else
        index = step < 0 ? count - 1 : 0;
    return &list[static_cast<std::size_t>(index)];
}
