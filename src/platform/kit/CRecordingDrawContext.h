// SPDX-License-Identifier: GPL-3.0-or-later
// A draw context that records every call into a display list instead of
// drawing, so that the drawing code can run briefly (for example under a
// lock) and the real drawing can follow later, outside it. Text is measured
// at once through a measuring context, so width and line height queries get
// their answers while recording. The list keeps references to the fonts and
// bitmaps it uses; replaying it into another context gives the same result as
// drawing into that context directly.
#pragma once

#include "platform/kit/CDrawContext.h"

#include <cstddef>
#include <functional>
#include <vector>

class CRecordingDrawContext : public CDrawContext {
public:
    // measuring must outlive the recorder; only its measure operations are used.
    explicit CRecordingDrawContext(CDrawContext& measuring);
    ~CRecordingDrawContext() override;

    void setFontColor(const CColor& color) override;
    void setFillColor(const CColor& color) override;
    void setFrameColor(const CColor& color) override;
    void setLineWidth(double width) override;
    void setDrawMode(CDrawMode mode) override;
    void setOffset(const CPoint& origin) override;
    void setFont(CFontDesc* font, double size, std::int32_t style) override;
    void moveTo(const CPoint& point) override;

    void drawRect(const CRect& rect, CDrawStyle style) override;
    void drawEllipse(const CRect& rect, CDrawStyle style) override;
    void drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) override;
    void lineTo(const CPoint& point) override;
    void drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) override;
    void drawBitmap(CBitmap& bitmap, const CRect& destination, const CPoint& sourceOffset, std::uint8_t alpha) override;

    double measureStringWidth(const CFontDesc& font, double size, std::int32_t style, std::string_view utf8) override;
    double measureLineHeight(const CFontDesc& font, double size, std::int32_t style) override;

    // Plays the recorded calls into target, in order. Can be repeated.
    void replay(CDrawContext& target) const;
    std::size_t size() const { return commands.size(); }
    void clear() { commands.clear(); }

private:
    using Command = std::function<void(CDrawContext&)>;

    CDrawContext& measuring;
    std::vector<Command> commands;
};
