// SPDX-License-Identifier: GPL-3.0-or-later
// Draw context over a GDI+ graphics object (Windows). The caller keeps the
// graphics object alive while this exists; its state is saved here and
// restored when this goes.
#pragma once

#include "platform/kit/CDrawContext.h"
#include "platform/kit/win32/GdiplusSession.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

class CGdiplusDrawContext : public CDrawContext {
public:
    // Draws into graphics, enlarged by deviceScale.
    explicit CGdiplusDrawContext(gdip::GpGraphics* graphics, double deviceScale = 1.0);
    ~CGdiplusDrawContext() override;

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
    // The GDI+ font for a description at a pixel size and kit style, made on
    // first use and kept while this context lives; null when none can be made.
    gdip::GpFont* fontFor(const CFontDesc& font, double size, std::int32_t style);
    // A string format laid out like the kit's text: one line, vertically
    // centred, aligned as asked; the caller deletes it.
    gdip::GpStringFormat* textFormat(CHoriTxtAlign align) const;

    std::shared_ptr<GdiplusSession> session;
    gdip::GpGraphics* graphics;
    gdip::GraphicsState savedState = 0;
    std::map<std::tuple<std::string, double, std::int32_t>, gdip::GpFont*> fonts;
};
