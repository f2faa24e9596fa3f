// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/PresetChunk.h"

#include "effect/PreampInstance.h"
#include "effect/StateChunk.h"

namespace {

// Any rate makes the same chunk; the instance is made only to save one.
constexpr double kAnyRate = 48000;

}  // namespace

const PresetIdentity& OurPresetIdentity() {
    // Built once, on the first call, from a temporary instance; the initialisation of a local
    // static is thread-safe, and later calls return the same object.
    static const PresetIdentity identity = [] {
        const PreampInstance instance(kAnyRate);
        return PresetIdentity{instance.Effect().UniqueId, instance.Effect().VendorVersion,
                              static_cast<std::int32_t>(PreampParameters.size())};
    }();
    return identity;
}

std::vector<std::uint8_t> PresetChunkOf(const PresetSettings& settings, const UserCabinet* cabinet) {
    PreampInstance instance(kAnyRate);
    // Entry p of the settings pairs with entry p of the parameter table, while a chunk is
    // addressed by slider number, so reordering the table changes what a settings array means but
    // not what a stored chunk means.
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        instance.PostParameterChange(PreampParameters[p].id, settings[p]);
    // The instance saves the cabinet it holds after the settings.
    if (cabinet != nullptr) instance.UseUserCabinet(*cabinet);
    const std::vector<unsigned char> state = instance.SaveState();
    return std::vector<std::uint8_t>(state.begin(), state.end());
}

std::string PresetChunkProblem(const std::vector<std::uint8_t>& chunk) {
    return PreampInstance::StateProblem(chunk.data(), chunk.size());
}

std::optional<UserCabinet> PresetCabinetOf(const std::vector<std::uint8_t>& chunk) {
    CabinetInChunk cabinet = TTavrinEffect::ChunkCabinet(chunk.data(), chunk.size());
    // Damaged cabinet data and no cabinet at all both end as nullopt here; PresetChunkProblem, run
    // beforehand, is what tells them apart.
    if (auto* held = std::get_if<UserCabinet>(&cabinet)) return std::move(*held);
    return std::nullopt;
}

PresetSettings PresetSettingsOf(const std::vector<std::uint8_t>& chunk) {
    PresetSettings settings{};
    // A slider past the chunk's end becomes 0.0, not the parameter's default.
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        settings[p] = SliderInChunk(chunk, PreampParameters[p].slider).value_or(0.0);
    return settings;
}

bool SettingsMatchChunk(const PresetSettings& settings, const std::vector<std::uint8_t>& chunk) {
    const PresetSettings stored = PresetSettingsOf(chunk);
    // Both sides are narrowed to float first, because a stored 0.1 widens to about 0.1000000015
    // and would differ from the double 0.1. A user cabinet plays no part in the answer.
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        if (static_cast<float>(settings[p]) != static_cast<float>(stored[p])) return false;
    return true;
}
