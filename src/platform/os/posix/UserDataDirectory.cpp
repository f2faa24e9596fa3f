// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/UserDataDirectory.h"

#include <cstdlib>

std::filesystem::path UserDataDirectory() {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        return std::filesystem::path(data) / "grombler";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "grombler";
    }
    return {};
}
