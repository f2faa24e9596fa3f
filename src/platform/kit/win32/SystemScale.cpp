// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/SystemScale.h"

#include <windows.h>

namespace {

constexpr double kBaseDpi = 96.0;

// GetDpiForWindow exists from Windows 10 (1607) on; older systems (and Wine
// versions without it) answer the screen's DPI.
UINT windowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up by name once and kept, so the code still loads where user32.dll lacks this export.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

std::optional<double> SystemScale(void* parentWindow) {
    const UINT dpi = windowDpi(static_cast<HWND>(parentWindow));
    if (dpi == 0) return std::nullopt;
    // 144 dpi gives 1.5.
    return dpi / kBaseDpi;
}
