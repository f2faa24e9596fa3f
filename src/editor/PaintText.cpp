// SPDX-License-Identifier: GPL-3.0-or-later
// Text, measuring and font selection.
#include "editor/Paint.h"

#include "editor/PaintArguments.h"
#include "editor/PaintSurface.h"
#include "platform/kit/CFontDesc.h"
#include "runtime/PathText.h"

#include <cmath>

namespace {

CHoriTxtAlign AlignmentFromScript(std::int32_t alignment) {
    switch (alignment) {
    case 0:
        return kLeftText;
    case 2:
        return kRightText;
    default:
        return kCenterText;
    }
}

// The newest description of the family, matched without regard to letter
// case; made and cached when there is none yet.
CFontDesc* CachedFont(PaintSurface& surface, const std::string& family) {
    std::vector<CFontDesc*>& cache = surface.FontCache;
    for (auto it = cache.rbegin(); it != cache.rend(); ++it) {
        if (*it && EqualsIgnoreCase((*it)->getName(), family)) return *it;
    }
    // The cache keeps the reference the description is born with.
    cache.push_back(new CFontDesc(family, 0, 0));
    return cache.back();
}

}  // namespace

bool PaintString(PaintSurface* surface, const std::string& text, double left, double top, double right, double bottom,
                 std::uint8_t, std::int32_t alignment) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    context->drawString(text, CRect(left, top, right, bottom), AlignmentFromScript(alignment), true);
    return true;
}

bool PaintStringAligned(PaintSurface* surface, const std::string& text, double left, double top, double right,
                        double bottom, std::int32_t alignment, std::uint8_t antialias) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    context->drawString(text, CRect(left, top, right, bottom), AlignmentFromScript(alignment), antialias != 0);
    return true;
}

bool PaintStringAt(PaintSurface* surface, const std::string& text, double x, double y, std::uint8_t antialias) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    const double lineHeight = context->getFontLineHeight();
    const double width = context->getStringWidth(text);
    // Without a usable font there is nothing to place.
    if (lineHeight > 0.0 && width > 0.0) {
        // A box exactly one line high whose lower edge is y: the text, centred
        // vertically in it, fills it.
        const CRect box(x, y + 1.0 - lineHeight, x + std::ceil(width), y + 1.0);
        context->drawString(text, box, kLeftText, antialias != 0);
    }
    return true;
}

double PaintStringWidth(PaintSurface* surface, const std::string& text) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return 0.0;
    return context->getStringWidth(text);
}

std::int32_t PaintFontSize(PaintSurface* surface) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return 0;
    return static_cast<std::int32_t>(context->getFontSize());
}

bool PaintSelectFont(PaintSurface* surface, const std::string& family, std::int32_t size, std::int32_t style) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    context->setFont(CachedFont(*surface, family), static_cast<double>(size), style);
    return true;
}
