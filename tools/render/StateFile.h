// A plug-in's state in a file. Plug-ins that keep their state as a chunk get
// the chunk's bytes as they are; for the others the file lists every
// parameter's normalised value, one "index value" pair a line, after a
// header line that tells the two apart.
#pragma once

#include <filesystem>

class PluginInstance;

void saveState(const PluginInstance& plugin, const std::filesystem::path& path);
// Throws RenderError for an unreadable file or one the plug-in cannot take.
void loadState(PluginInstance& plugin, const std::filesystem::path& path);
