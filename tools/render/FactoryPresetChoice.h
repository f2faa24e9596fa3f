// SPDX-License-Identifier: GPL-3.0-or-later
// Grombler's factory bank on the command line: --list-presets prints it,
// --preset NAME sets one on the plug-in through its parameters, with the same
// NAME=VALUE settings -p takes, so a preset is what typing its values gives.
#pragma once

#include "ParameterAssignment.h"
#include "effect/FactoryPresets.h"

#include <cstdio>
#include <string>
#include <vector>

class PluginInstance;

// The preset as -p settings: every parameter by name, in its display units
// ("Output=-4dB") or as its option text ("Oversample=4x").
std::vector<ParameterAssignment> factoryPresetSettings(const FactoryPreset& preset);

// Each preset's name and its settings (as -p takes them, comma-separated), one line each.
void printFactoryPresets(std::FILE* stream);

// Whether the plug-in has Grombler's parameters, in the table's order.
bool hasGromblerParameters(const PluginInstance& plugin);

// Sets the preset on a plug-in that has Grombler's parameters, and names the
// program after it; a UsageError
// for any other plug-in, which the bank does not fit.
void applyFactoryPreset(PluginInstance& plugin, const FactoryPreset& preset);
