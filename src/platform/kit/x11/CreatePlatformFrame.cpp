#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/posix/COffscreenPlatformFrame.h"
#include "platform/kit/x11/CX11PlatformFrame.h"

#include <cmath>
#include <cstdint>

std::unique_ptr<CPlatformFrame> CreatePlatformFrame(CFrame& owner, const CRect& size, void* parentWindow) {
    if (!parentWindow) {
        const int width = static_cast<int>(std::ceil(size.width()));
        const int height = static_cast<int>(std::ceil(size.height()));
        if (width <= 0 || height <= 0) return nullptr;
        return std::make_unique<COffscreenPlatformFrame>(owner, width, height);
    }
    const auto parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parentWindow));
    return CX11PlatformFrame::create(owner, size, parent);
}

std::unique_ptr<CPlatformFrame> CreateTopLevelPlatformFrame(CFrame& owner, const CRect& size,
                                                            const std::string& title) {
    return CX11PlatformFrame::createTopLevel(owner, size, title);
}
