// Where our own plug-in is found when --plugin names none: beside this
// program first (a build tree, or a copied pair), then where VST 2.x
// plug-ins are installed on Linux. No build path is compiled in, so a copied
// program never loads an old build behind the user's back.
#pragma once

#include <filesystem>
#include <vector>

// The places looked in, in order, for a library named fileName.
std::vector<std::filesystem::path> pluginCandidates(const std::string& fileName);
// The first candidate that exists; throws RenderError naming them all.
std::filesystem::path defaultPlugin();
