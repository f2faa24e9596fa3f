// SPDX-License-Identifier: GPL-3.0-or-later
// A preset as the state chunk every format saves: made from settings in each
// parameter's own units, checked as a state a host hands back would be, and
// read back as settings, so that the user's presets (files of these chunks)
// are applied through the ordinary parameter path like the factory bank.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "effect/PreampParameters.h"

// Settings in the order of PreampParameters, each in its own units.
using PresetSettings = std::array<double, PreampParameters.size()>;

// What a preset file of this effect carries besides the chunk.
struct PresetIdentity {
    std::int32_t uniqueId = 0;
    std::int32_t version = 0;
    std::int32_t parameterCount = 0;
};
const PresetIdentity& OurPresetIdentity();

// The chunk an instance with these settings saves.
std::vector<std::uint8_t> PresetChunkOf(const PresetSettings& settings);
// Empty for a chunk an instance takes; otherwise why not.
std::string PresetChunkProblem(const std::vector<std::uint8_t>& chunk);
// The settings of a chunk checked beforehand, as a load would set them.
PresetSettings PresetSettingsOf(const std::vector<std::uint8_t>& chunk);
// Whether the settings are the chunk's (at the chunk's precision).
bool SettingsMatchChunk(const PresetSettings& settings, const std::vector<std::uint8_t>& chunk);
