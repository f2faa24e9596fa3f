// SPDX-License-Identifier: GPL-3.0-or-later
// --preset NAME and --list-presets over both banks: the factory presets
// first, then the user's own presets (the .fxp files every format of
// Grombler saves in the user's presets folder). A name is looked up in the
// factory bank (any case), then among the user's presets (exactly, then in
// any case); a damaged user preset is refused by name, never loaded half.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

class PluginInstance;

// Checks that the name names a preset before any plug-in loads: a UsageError
// naming the nearest names when none has it, a RenderError for a damaged one.
void checkPresetName(const std::string& name);

// Sets the named preset on the plug-in (a factory preset through its
// parameters, a user preset as its file).
void applyNamedPreset(PluginInstance& plugin, const std::string& name);

// The factory bank (each preset with its settings), then the user's presets,
// each marked as one and damaged ones with why.
void printPresets(std::FILE* stream);
