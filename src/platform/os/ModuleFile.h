// SPDX-License-Identifier: GPL-3.0-or-later
// Full path of the file our code was loaded from (the plug-in library, or the
// executable when the code is linked statically), as the system reports it.
// Empty when the system cannot tell.
#pragma once

#include <string>

std::string ModuleFilePath();
