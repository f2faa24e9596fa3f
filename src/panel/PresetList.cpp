#include "panel/PresetList.h"

#include <algorithm>

std::vector<ListedPreset> PresetList() {
    std::vector<ListedPreset> list;
    for (const FactoryPreset& preset : FactoryPresetBank()) list.push_back({std::string(preset.name), preset.values});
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
