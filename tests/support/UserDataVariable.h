// SPDX-License-Identifier: GPL-3.0-or-later
// The environment variable that names the user's data folder (their presets),
// which a test points at its scratch folder, and a way to set it on each
// system.
#pragma once

#include <cstdlib>
#include <string>

#ifdef _WIN32
inline constexpr const char* kDataVariable = "APPDATA";
inline void SetVariable(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }
#else
inline constexpr const char* kDataVariable = "XDG_DATA_HOME";
inline void SetVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
#endif
