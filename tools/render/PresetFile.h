// SPDX-License-Identifier: GPL-3.0-or-later
// Presets in the VST 2.x preset file formats, so they move between this tool
// and other hosts:
// - a program (.fxp) holds the current program: the plug-in's opaque chunk
//   for plug-ins that keep their state as chunks, the list of normalised
//   parameter values for the others;
// - a bank (.fxb) holds every program, as a chunk or as a list of programs.
// Both are big-endian, carry the plug-in's unique id and are read only by a
// plug-in with that id.
#pragma once

#include <filesystem>

class PluginInstance;

// Writes the current program as an .fxp.
void savePreset(PluginInstance& plugin, const std::filesystem::path& path);
// Reads an .fxp or .fxb. Throws RenderError for an unreadable or damaged
// file, one for another plug-in, and a state the plug-in refuses.
void loadPreset(PluginInstance& plugin, const std::filesystem::path& path);
