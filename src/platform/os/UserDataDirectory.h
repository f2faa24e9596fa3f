// SPDX-License-Identifier: GPL-3.0-or-later
// Where per-user data of this plug-in live (the user's presets), shared by
// every format and program: $XDG_DATA_HOME/grombler (or
// ~/.local/share/grombler) on Linux, %APPDATA%\grombler on Windows. Empty
// when the environment names no such place; the folder need not exist yet.
#pragma once

#include <filesystem>

std::filesystem::path UserDataDirectory();
