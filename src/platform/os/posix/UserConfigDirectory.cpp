// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/UserConfigDirectory.h"

#include <cstdlib>

std::filesystem::path UserConfigDirectory() {
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return std::filesystem::path(config) / "grombler";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "grombler";
    }
    return {};
}
