// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/UserConfigDirectory.h"

#include <windows.h>

#include <vector>

// Asks Windows for APPDATA twice, first for its size and then for its text, and appends the
// plug-in's folder.
std::filesystem::path UserConfigDirectory() {
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length == 0) return {};
    std::vector<wchar_t> value(length);
    const DWORD written = GetEnvironmentVariableW(L"APPDATA", value.data(), length);
    // Success excludes the terminator that length counted, so written >= length means the value
    // grew between the calls.
    if (written == 0 || written >= length) return {};
    return std::filesystem::path(value.data()) / L"grombler";
}
