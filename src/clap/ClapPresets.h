// SPDX-License-Identifier: GPL-3.0-or-later
// The presets a CLAP host finds through the discovery factory and hands back
// to load: the factory bank, built into the library, each preset keyed by its
// name; and the user's own presets, one .fxp file per preset, read as every
// format of this effect reads them (a damaged file is refused whole).
#pragma once

#include <filesystem>
#include <string>

#include "effect/FactoryPresets.h"
#include "effect/PresetChunk.h"

namespace clapglue {

// The user's preset files, as the host's file type declares them (no dot).
inline constexpr const char* UserPresetExtension = "fxp";

// The factory preset a load key names; null for none (a null key too).
const FactoryPreset* FactoryPresetWithKey(const char* loadKey);

// The settings of a user's preset file, checked whole;
// presetfile::FileError says why a file is not taken.
PresetSettings UserPresetFileSettings(const std::filesystem::path& file);

// The name a preset file is listed under, as the panel lists it.
std::string UserPresetName(const std::filesystem::path& file);

}  // namespace clapglue
