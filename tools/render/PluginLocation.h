// SPDX-License-Identifier: GPL-3.0-or-later
// Where our own plug-in is found when --plugin names none: beside this
// program first (a build tree, or a copied pair), then where an install
// beside it puts the plug-in (PREFIX/bin and PREFIX/lib/lxvst), then the
// VST 2.x search paths Linux hosts read and where plug-ins are installed. No build path is compiled in, so a copied
// program never loads an old build behind the user's back.
#pragma once

#include <filesystem>
#include <vector>

// The places looked in, in order, for a library named fileName.
std::vector<std::filesystem::path> pluginCandidates(const std::string& fileName);
// The first candidate that exists; throws RenderError naming them all.
std::filesystem::path defaultPlugin();
