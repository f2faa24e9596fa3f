// SPDX-License-Identifier: GPL-3.0-or-later
// The host's preset-load: the preset a location and load key name (as the
// discovery factory published them) becomes every parameter's value, as the
// panel's preset load sets them, in a state made from the instance's own, so
// that what the preset does not hold (the user's cabinet, the bypass) stays.
#include <algorithm>
#include <array>
#include <optional>

#include "clap/CClapPlugin.h"
#include "clap/ClapPresets.h"
#include "platform/vst2/PresetFileFormat.h"
#include "platform/vst2/UserPresets.h"

namespace clapglue {

void CClapPlugin::PresetNotLoaded(std::uint32_t locationKind, const char* location, const char* loadKey,
                                  const std::string& problem) {
    const std::string message = "Grombler: preset not loaded: " + problem;
    Log(clap::LogError, message.c_str());
    if (hostPresetLoad != nullptr && hostPresetLoad->onError != nullptr)
        hostPresetLoad->onError(host, locationKind, location, loadKey, 0, message.c_str());
}

bool CClapPlugin::LoadPreset(std::uint32_t locationKind, const char* location, const char* loadKey) {
    if (!OnThread(Thread::Main, "preset_load.from_location")) return false;
    std::optional<PresetSettings> settings;
    if (locationKind == clap::PresetLocationPlugin) {
        const FactoryPreset* preset = location == nullptr ? FactoryPresetWithKey(loadKey) : nullptr;
        if (preset == nullptr) {
            PresetNotLoaded(locationKind, location, loadKey,
                            location != nullptr ? "the presets inside the plug-in have no location"
                                                : "no factory preset is named \"" +
                                                      std::string(loadKey != nullptr ? loadKey : "") + "\"");
            return false;
        }
        settings.emplace();
        std::copy(preset->values.begin(), preset->values.end(), settings->begin());
    } else if (locationKind == clap::PresetLocationFile && location != nullptr) {
        try {
            settings = UserPresetFileSettings(userpresets::PathOfUtf8(location));
        } catch (const presetfile::FileError& failure) {
            PresetNotLoaded(locationKind, location, loadKey, failure.what());
            return false;
        }
    } else {
        PresetNotLoaded(locationKind, location, loadKey, "no preset at this location");
        return false;
    }

    std::array<::ParameterValue, PreampParameters.size()> values;
    for (std::size_t p = 0; p < values.size(); ++p) values[p] = {PreampParameters[p].id, (*settings)[p]};
    // The state the instance holds once every value reached it; a state
    // still on its way to the audio thread gives way to it (its cabinet and
    // bypass were taken when it was loaded, the preset sets every parameter).
    const std::vector<unsigned char> chunk = instance->SaveState(values);
    if (const std::string problem = PreampInstance::StateProblem(chunk.data(), chunk.size()); !problem.empty()) {
        PresetNotLoaded(locationKind, location, loadKey, problem);
        return false;
    }
    TakeCheckedState(chunk);
    if (hostParams != nullptr && hostParams->rescan != nullptr) hostParams->rescan(host, clap::ParamRescanValues);
    // A preset file is a preset of its own: it is named by its path alone.
    if (hostPresetLoad != nullptr && hostPresetLoad->loaded != nullptr)
        hostPresetLoad->loaded(host, locationKind, location,
                               locationKind == clap::PresetLocationPlugin ? loadKey : nullptr);
    return true;
}

}  // namespace clapglue
