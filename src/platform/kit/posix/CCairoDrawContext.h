// SPDX-License-Identifier: GPL-3.0-or-later
// Draw context over a cairo context (Linux). Fonts resolve through
// fontconfig; the caller keeps the cairo context alive while this exists.
#pragma once

#include "platform/kit/CDrawContext.h"

#include <cairo.h>

class CCairoDrawContext : public CDrawContext {
public:
    // Draws into cr, enlarged by deviceScale; the context's state is saved
    // here and restored when this goes.
    explicit CCairoDrawContext(cairo_t* cr, double deviceScale = 1.0);
    ~CCairoDrawContext() override;

    void setFillColor(const CColor& color) override;
    void setFrameColor(const CColor& color) override;
    void setDrawMode(CDrawMode mode) override;

    void drawRect(const CRect& rect, CDrawStyle style) override;
    void drawEllipse(const CRect& rect, CDrawStyle style) override;
    void drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) override;
    void lineTo(const CPoint& point) override;
    void drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) override;
    void drawBitmap(CBitmap& bitmap, const CRect& destination, const CPoint& sourceOffset, std::uint8_t alpha) override;

    double measureStringWidth(const CFontDesc& font, double size, std::int32_t style, std::string_view utf8) override;
    double measureLineHeight(const CFontDesc& font, double size, std::int32_t style) override;

private:
    // Fills the current path with the fill colour and/or strokes it with the
    // frame colour and line width, then clears it.
    void fillAndStroke(CDrawStyle style);
    // Adds the arc of the ellipse inscribed in the box, as a pie when asked.
    void ellipsePath(double x, double y, double width, double height, double startRadians, double endRadians, bool pie);

    cairo_t* cr;
};
