// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/PresetChunk.h"

#include "effect/PreampInstance.h"
#include "effect/StateChunk.h"

namespace {

// Any rate makes the same chunk; the instance is made only to save one.
constexpr double kAnyRate = 48000;

}  // namespace

const PresetIdentity& OurPresetIdentity() {
    static const PresetIdentity identity = [] {
        const PreampInstance instance(kAnyRate);
        return PresetIdentity{instance.Effect().UniqueId, instance.Effect().VendorVersion,
                              static_cast<std::int32_t>(PreampParameters.size())};
    }();
    return identity;
}

std::vector<std::uint8_t> PresetChunkOf(const PresetSettings& settings) {
    PreampInstance instance(kAnyRate);
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        instance.PostParameterChange(PreampParameters[p].id, settings[p]);
    const std::vector<unsigned char> state = instance.SaveState();
    return std::vector<std::uint8_t>(state.begin(), state.end());
}

std::string PresetChunkProblem(const std::vector<std::uint8_t>& chunk) {
    static const std::size_t expectedSize = PresetChunkOf(PresetSettings{}).size();
    return StateChunkProblem(chunk.data(), chunk.size(), expectedSize);
}

PresetSettings PresetSettingsOf(const std::vector<std::uint8_t>& chunk) {
    PresetSettings settings{};
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        settings[p] = SliderInChunk(chunk, PreampParameters[p].slider).value_or(0.0);
    return settings;
}

bool SettingsMatchChunk(const PresetSettings& settings, const std::vector<std::uint8_t>& chunk) {
    const PresetSettings stored = PresetSettingsOf(chunk);
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        if (static_cast<float>(settings[p]) != static_cast<float>(stored[p])) return false;
    return true;
}
