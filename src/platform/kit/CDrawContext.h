// SPDX-License-Identifier: GPL-3.0-or-later
// What views draw into: colours, draw mode, shapes, lines, text, fonts,
// bitmaps and the origin of the view being drawn. Backends (cairo, GDI+,
// the recorder) implement the drawing; this base keeps the current state.
//
// All coordinates are pixels relative to the view; the context adds the
// offset. Texts are UTF-8.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CPoint.h"
#include "platform/kit/CRect.h"

#include <cstdint>
#include <string_view>

class CBitmap;
class CFontDesc;

enum CDrawStyle : std::int32_t {
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

enum CDrawMode : std::int32_t {
    kAliasing = 0,
    kAntiAliasing = 1,
};

enum CHoriTxtAlign : std::int32_t {
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

class CDrawContext {
public:
    CDrawContext() = default;
    virtual ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    // State. Backends that talk to a real renderer skip fill colour, frame
    // colour and draw mode changes that repeat the current value.
    virtual void setFontColor(const CColor& color) { fontColor = color; }
    virtual void setFillColor(const CColor& color) { fillColor = color; }
    virtual void setFrameColor(const CColor& color) { frameColor = color; }
    virtual void setLineWidth(double width) { lineWidth = width; }
    virtual void setDrawMode(CDrawMode mode) { drawMode = mode; }
    virtual void setOffset(const CPoint& origin) { offset = origin; }
    // Takes a reference to the font and drops the one on the previous font;
    // size is the em size in pixels. Null selects no font.
    virtual void setFont(CFontDesc* font, double size, std::int32_t style);
    virtual void moveTo(const CPoint& point) { penPosition = point; }

    const CColor& getFontColor() const { return fontColor; }
    const CColor& getFillColor() const { return fillColor; }
    const CColor& getFrameColor() const { return frameColor; }
    double getLineWidth() const { return lineWidth; }
    CDrawMode getDrawMode() const { return drawMode; }
    const CPoint& getOffset() const { return offset; }
    CFontDesc* getFont() const { return font; }
    double getFontSize() const { return fontSize; }
    std::int32_t getFontStyle() const { return fontStyle; }
    const CPoint& getPenPosition() const { return penPosition; }
    // Device pixels per panel pixel of the surface drawn on: coordinates stay
    // in panel pixels, the backend enlarges what it draws by this much.
    double getDeviceScale() const { return deviceScale; }

    // Drawing. Rectangles are taken with their corners ordered.
    // A stroked rectangle is outlined (width - 1) by (height - 1) pixels.
    virtual void drawRect(const CRect& rect, CDrawStyle style) = 0;
    // The ellipse inscribed in the rectangle, taken as whole pixels minus 1.
    virtual void drawEllipse(const CRect& rect, CDrawStyle style) = 0;
    // Part of the inscribed ellipse from startAngle to endAngle, degrees
    // clockwise from three o'clock; filled styles fill it as a pie.
    virtual void drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) = 0;
    // Line in the frame colour from the pen position; the end becomes the
    // pen position.
    virtual void lineTo(const CPoint& point) = 0;
    // Text clipped to the rectangle, vertically centred, in the font colour.
    virtual void drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) = 0;
    // The part of the bitmap that starts at sourceOffset and has the size of
    // destination, drawn with its alpha scaled by alpha / 255. Destination
    // left and top are truncated to whole pixels, its width and height
    // rounded to whole pixels.
    virtual void drawBitmap(CBitmap& bitmap, const CRect& destination, const CPoint& sourceOffset,
                            std::uint8_t alpha) = 0;

    // Measuring with the current font; -1 when there is no usable font (none
    // selected, a size below one pixel or beyond the largest).
    double getStringWidth(std::string_view utf8);
    double getFontLineHeight();

    // Measuring with any font, without changing the current one. Answers for
    // a usable font only.
    virtual double measureStringWidth(const CFontDesc& font, double size, std::int32_t style,
                                      std::string_view utf8) = 0;
    virtual double measureLineHeight(const CFontDesc& font, double size, std::int32_t style) = 0;

    // Larger than any screen: glyphs of such sizes show nothing of
    // themselves in an editor, and rasterising them (Wine's GDI+ does it in
    // software) takes minutes.
    static constexpr double kLargestFontSize = 4096.0;
    static bool isUsableFont(const CFontDesc* font, double size) {
        return font && size >= 1.0 && size <= kLargestFontSize;
    }
    // The angle swept from start to end going clockwise, as drawArc uses it.
    static float arcSweep(float startAngle, float endAngle);

protected:
    void setDeviceScale(double scale) { deviceScale = scale; }

private:
    double deviceScale = 1.0;
    CColor fontColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    double lineWidth = 1.0;
    CDrawMode drawMode = kAliasing;
    CPoint offset;
    CPoint penPosition;
    CFontDesc* font = nullptr;
    double fontSize = 0.0;
    std::int32_t fontStyle = 0;
};
