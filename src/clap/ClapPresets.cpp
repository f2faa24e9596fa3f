// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap/ClapPresets.h"

#include <algorithm>
#include <string_view>

#include "platform/vst2/UserPresets.h"

namespace clapglue {

// Resolves what a host hands back for loading: a load key to its entry in the factory bank, or a
// file path to its settings and listed name.
const FactoryPreset* FactoryPresetWithKey(const char* loadKey) {
    if (loadKey == nullptr) return nullptr;
    const std::span<const FactoryPreset> bank = FactoryPresetBank();
    const auto found =
        std::find_if(bank.begin(), bank.end(),
                     [key = std::string_view(loadKey)](const FactoryPreset& preset) { return preset.name == key; });
    // Points at the bank's own element, not into the local span, so it outlives this call.
    return found != bank.end() ? &*found : nullptr;
}

PresetSettings UserPresetFileSettings(const std::filesystem::path& file) {
    return PresetSettingsOf(userpresets::ReadChunk(file, OurPresetIdentity().uniqueId, PresetChunkProblem));
}

// Only the last extension goes: "Lead.v2.fxp" is listed as "Lead.v2".
std::string UserPresetName(const std::filesystem::path& file) { return userpresets::Utf8Of(file.stem()); }

}  // namespace clapglue
