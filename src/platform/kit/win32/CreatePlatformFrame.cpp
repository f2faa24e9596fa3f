// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/win32/CGdiplusOffscreenFrame.h"
#include "platform/kit/win32/CWin32PlatformFrame.h"

#include <cmath>

// Chooses the kind of frame by the parent handle: without one, views go to an offscreen bitmap,
// with one, to a child window inside it. Top-level windows have their own entry point, which needs
// no parent. A frame that cannot be made comes back as null.
std::unique_ptr<CPlatformFrame> CreatePlatformFrame(CFrame& owner, const CRect& deviceSize, void* parentWindow) {
    if (!parentWindow) {
        // Rounding up keeps a partly covered last pixel: 300.2 becomes 301.
        const int width = static_cast<int>(std::ceil(deviceSize.width()));
        const int height = static_cast<int>(std::ceil(deviceSize.height()));
        if (width <= 0 || height <= 0) return nullptr;
        auto frame = std::make_unique<CGdiplusOffscreenFrame>(owner, width, height);
        if (!frame->isValid()) return nullptr;
        return frame;
    }
    return CWin32PlatformFrame::create(owner, deviceSize, static_cast<HWND>(parentWindow));
}

std::unique_ptr<CPlatformFrame> CreateTopLevelPlatformFrame(CFrame& owner, const CRect& deviceSize,
                                                            const std::string& title) {
    return CWin32PlatformFrame::createTopLevel(owner, deviceSize, title);
}
