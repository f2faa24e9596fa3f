// SPDX-License-Identifier: GPL-3.0-or-later
// Shapes, lines and points.
#include "editor/Paint.h"

#include "editor/PaintArguments.h"

bool PaintRect(PaintSurface* surface, double left, double top, double right, double bottom, std::int32_t style) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    // An unknown style skips the drawing but still returns true, because false here means only
    // that no pass is in progress. PaintEllipse and PaintArc follow the same rule.
    if (const auto drawStyle = DrawStyleFromScript(style)) {
        // Normalizing puts swapped edges in order, so a rectangle given from 50 to 10 is drawn
        // from 10 to 50.
        context->drawRect(CRect(left, top, right, bottom).normalize(), *drawStyle);
    }
    return true;
}

bool PaintEllipse(PaintSurface* surface, double left, double top, double right, double bottom, std::int32_t style) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    if (const auto drawStyle = DrawStyleFromScript(style)) {
        context->drawEllipse(CRect(left, top, right, bottom), *drawStyle);
    }
    return true;
}

bool PaintArc(PaintSurface* surface, double left, double top, double right, double bottom, double startAngle,
              double endAngle, std::int32_t style) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    if (const auto drawStyle = DrawStyleFromScript(style)) {
        context->drawArc(CRect(left, top, right, bottom), static_cast<float>(startAngle), static_cast<float>(endAngle),
                         *drawStyle);
    }
    return true;
}

bool PaintMoveTo(PaintSurface* surface, double x, double y) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    // The start point is kept by the context, and the view makes a new one for each draw, so it
    // does not carry over between passes.
    context->moveTo(CPoint(x, y));
    return true;
}

bool PaintLineTo(PaintSurface* surface, double x, double y) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    context->lineTo(CPoint(x, y));
    return true;
}

bool PaintPoint(PaintSurface* surface, double x, double y, std::int32_t red, std::int32_t green, std::int32_t blue,
                std::int32_t alpha) {
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context) return false;
    // Saves the three settings the pixel has to change, so that a PaintLineTo after this call
    // continues as if no point had been drawn.
    const CColor previousColor = context->getFrameColor();
    const double previousWidth = context->getLineWidth();
    const CPoint previousStart = context->getPenPosition();
    context->setFrameColor(ColorFromComponents(red, green, blue, alpha));
    context->setLineWidth(1.0);
    context->moveTo(CPoint(x, y));
    // The pixel is a horizontal line of width 1 and length 1: for (10, 5) it runs to (11, 5). The
    // draw mode is left as it was set.
    context->lineTo(CPoint(x + 1.0, y));
    context->setFrameColor(previousColor);
    context->setLineWidth(previousWidth);
    // Restored after the line is drawn, since both the move and the line above shift the pen.
    context->moveTo(previousStart);
    return true;
}

bool PaintGetPoint(PaintSurface* surface, double, double, std::int32_t& red, std::int32_t& green, std::int32_t& blue,
                   std::int32_t& alpha) {
    // The outputs are written only during a pass; otherwise they keep the caller's values.
    if (!ActiveDrawContext(surface)) return false;
    red = 0;
    green = 0;
    blue = 0;
    alpha = 255;
    return true;
}
