// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ModuleFile.h"

#include <windows.h>

#include <vector>

#include "platform/os/ModuleHandle.h"

// GetModuleFileNameA truncates silently when the buffer is too small (it then
// fills the whole buffer), so the buffer grows until the path fits.
std::string ModuleFilePath() {
    const HMODULE module = static_cast<HMODULE>(RecordedModuleHandle());
    std::vector<char> buffer(MAX_PATH);
    constexpr std::size_t largestPath = 32768;
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        if (buffer.size() >= largestPath) return {};
        buffer.resize(buffer.size() * 2);
    }
}
