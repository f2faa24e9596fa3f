// SPDX-License-Identifier: GPL-3.0-or-later
// Where per-user settings of this plug-in live: $XDG_CONFIG_HOME/grombler
// (or ~/.config/grombler) on Linux, %APPDATA%\grombler on Windows. Empty when
// the environment names no such place; the folder need not exist yet.
#pragma once

#include <filesystem>

std::filesystem::path UserConfigDirectory();
