// SPDX-License-Identifier: GPL-3.0-or-later
// Colours and draw mode of the pass in progress.
#include "editor/Paint.h"

#include "editor/PaintArguments.h"

bool PaintSetFontColor(PaintSurface* surface, std::int32_t red, std::int32_t green, std::int32_t blue,
                       std::int32_t alpha) {
    CDrawContext* context = ActiveDrawContext(surface);
    // Colours are kept by the pass's context, not by the surface, so one set outside a pass is
    // lost rather than saved for the next.
    if (!context) return false;
    context->setFontColor(ColorFromComponents(red, green, blue, alpha));
    return true;
}

bool PaintSetFillColor(PaintSurface* surface, std::int32_t red, std::int32_t green, std::int32_t blue,
                       std::int32_t alpha) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    // Components wrap instead of clamping: 300 becomes 44, not 255.
    context->setFillColor(ColorFromComponents(red, green, blue, alpha));
    return true;
}

bool PaintSetFrameColor(PaintSurface* surface, std::int32_t red, std::int32_t green, std::int32_t blue,
                        std::int32_t alpha) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    // This is the line colour of outlines and PaintLineTo; PaintPoint borrows it for its pixel and
    // puts it back.
    context->setFrameColor(ColorFromComponents(red, green, blue, alpha));
    return true;
}

bool PaintSetMode(PaintSurface* surface, std::int32_t mode) {
    constexpr std::int32_t antialiasedMode = 3;
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    // No mode is refused: 0 and 7 both select aliased drawing and still return true.
    context->setDrawMode(mode == antialiasedMode ? kAntiAliasing : kAliasing);
    return true;
}
