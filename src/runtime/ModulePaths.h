// SPDX-License-Identifier: GPL-3.0-or-later
// Paths relative to the plug-in library, for files that ship beside it.
#pragma once

#include <string>

// Full path of the plug-in library file.
std::string ModulePath();
// Its directory, ending with a separator (empty when the path is unknown).
std::string ModuleDirectory();
// ModuleDirectory followed by name, one leading separator of name dropped.
std::string ResolvePath(const std::string& name);
