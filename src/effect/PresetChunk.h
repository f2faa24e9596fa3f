// SPDX-License-Identifier: GPL-3.0-or-later
// A preset as the state chunk every format saves: made from settings in each
// parameter's own units (and the user's cabinet, when the sound has one),
// checked as a state a host hands back would be, and read back as settings,
// so that the user's presets (files of these chunks) are applied through the
// ordinary parameter path like the factory bank, their cabinet with them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effect/PreampParameters.h"
#include "effect/UserCabinet.h"

// Settings in the order of PreampParameters, each in its own units.
using PresetSettings = std::array<double, PreampParameters.size()>;

// What a preset file of this effect carries besides the chunk.
struct PresetIdentity {
    std::int32_t uniqueId = 0;
    std::int32_t version = 0;
    std::int32_t parameterCount = 0;
};
const PresetIdentity& OurPresetIdentity();

// The chunk an instance with these settings saves, holding the cabinet (one
// UserCabinetProblem passes) when one is given.
std::vector<std::uint8_t> PresetChunkOf(const PresetSettings& settings, const UserCabinet* cabinet = nullptr);
// Empty for a chunk an instance takes (the settings, and a whole cabinet
// after them or nothing); otherwise why not. A damaged cabinet refuses the
// whole chunk.
std::string PresetChunkProblem(const std::vector<std::uint8_t>& chunk);
// The user's cabinet a chunk checked beforehand holds; none when it holds none.
std::optional<UserCabinet> PresetCabinetOf(const std::vector<std::uint8_t>& chunk);
// The settings of a chunk checked beforehand, as a load would set them.
PresetSettings PresetSettingsOf(const std::vector<std::uint8_t>& chunk);
// Whether the settings are the chunk's (at the chunk's precision).
bool SettingsMatchChunk(const PresetSettings& settings, const std::vector<std::uint8_t>& chunk);
