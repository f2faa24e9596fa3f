// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/posix/COffscreenPlatformFrame.h"
#include "platform/kit/x11/CX11PlatformFrame.h"

#include <cmath>
#include <cstdint>

// Chooses the kind of frame by whether a parent window is given: an offscreen one without it, an
// X11 child window with it. Top-level windows go straight to the X11 frame.
std::unique_ptr<CPlatformFrame> CreatePlatformFrame(CFrame& owner, const CRect& deviceSize, void* parentWindow) {
    if (!parentWindow) {
        // Rounded up, so a width of 300.2 becomes 301 and nothing is cut off.
        const int width = static_cast<int>(std::ceil(deviceSize.width()));
        const int height = static_cast<int>(std::ceil(deviceSize.height()));
        if (width <= 0 || height <= 0) return nullptr;
        return std::make_unique<COffscreenPlatformFrame>(owner, width, height);
    }
    // The pointer's value is itself the X window id, so it is converted and not dereferenced.
    const auto parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parentWindow));
    return CX11PlatformFrame::create(owner, deviceSize, parent);
}

std::unique_ptr<CPlatformFrame> CreateTopLevelPlatformFrame(CFrame& owner, const CRect& deviceSize,
                                                            const std::string& title) {
    return CX11PlatformFrame::createTopLevel(owner, deviceSize, title);
}
