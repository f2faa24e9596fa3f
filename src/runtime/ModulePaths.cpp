// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ModulePaths.h"

#include "platform/os/ModuleFile.h"
#include "runtime/PathText.h"

std::string ModulePath() { return ModuleFilePath(); }

std::string ModuleDirectory() { return ExtractDirectory(ModulePath()); }

// The directory already ends with a separator, so "\a.png" after "C:\x\" gives "C:\x\a.png"
// without doubling it.
std::string ResolvePath(const std::string& name) { return ModuleDirectory() + WithoutLeadingSeparator(name); }
