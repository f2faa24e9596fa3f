#include "platform/kit/win32/CGdiplusDrawContext.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/Utf8.h"
#include "platform/kit/win32/CGdiplusBitmap.h"

#include <cmath>
#include <string>

namespace {

gdip::ARGB argbOf(const CColor& color) {
    return (static_cast<gdip::ARGB>(color.alpha) << 24) | (static_cast<gdip::ARGB>(color.red) << 16) |
           (static_cast<gdip::ARGB>(color.green) << 8) | static_cast<gdip::ARGB>(color.blue);
}

std::wstring wideText(std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

class SolidBrush {
public:
    explicit SolidBrush(const CColor& color) { gdip::GdipCreateSolidFill(argbOf(color), &brush); }
    ~SolidBrush() {
        if (brush) gdip::GdipDeleteBrush(brush);
    }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    gdip::GpBrush* get() const { return brush; }

private:
    gdip::GpSolidFill* brush = nullptr;
};

class Pen {
public:
    Pen(const CColor& color, double width) {
        gdip::GdipCreatePen1(argbOf(color), static_cast<gdip::REAL>(width), gdip::UnitPixel, &pen);
    }
    ~Pen() {
        if (pen) gdip::GdipDeletePen(pen);
    }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    gdip::GpPen* get() const { return pen; }

private:
    gdip::GpPen* pen = nullptr;
};

bool fills(CDrawStyle style) { return style == kDrawFilled || style == kDrawFilledAndStroked; }
bool strokes(CDrawStyle style) { return style == kDrawStroked || style == kDrawFilledAndStroked; }

// With half-pixel offset GDI+ puts pixel edges on whole coordinates (as the
// kit's other renderers do); a one-pixel line along a whole coordinate must
// sit on the pixel centres to cover exactly one row.
constexpr gdip::REAL kStrokeShift = 0.5f;

gdip::REAL real(double value) { return static_cast<gdip::REAL>(value); }

// GDI+ styles: bold 1, italic 2, underline 4.
INT gdiplusFontStyle(std::int32_t kitStyle) {
    INT style = gdip::FontStyleRegular;
    if (kitStyle & kBoldFace) style |= gdip::FontStyleBold;
    if (kitStyle & kItalicFace) style |= gdip::FontStyleItalic;
    if (kitStyle & kUnderlineFace) style |= gdip::FontStyleUnderline;
    return style;
}

// Measured texts may be long: the layout box must never wrap or cut them.
constexpr gdip::REAL kUnboundedLayout = 1.0e6f;

}  // namespace

CGdiplusDrawContext::CGdiplusDrawContext(gdip::GpGraphics* graphics)
    : session(GdiplusSession::acquire()), graphics(graphics) {
    gdip::GdipSaveGraphics(graphics, &savedState);
    gdip::GdipSetPageUnit(graphics, gdip::UnitPixel);
    gdip::GdipSetPixelOffsetMode(graphics, gdip::PixelOffsetModeHalf);
    gdip::GdipSetSmoothingMode(graphics, gdip::SmoothingModeNone);
    gdip::GdipSetInterpolationMode(graphics, gdip::InterpolationModeNearestNeighbor);
}

CGdiplusDrawContext::~CGdiplusDrawContext() {
    for (auto& entry : fonts) {
        if (entry.second) gdip::GdipDeleteFont(entry.second);
    }
    gdip::GdipRestoreGraphics(graphics, savedState);
}

void CGdiplusDrawContext::setFillColor(const CColor& color) {
    if (color == getFillColor()) return;
    CDrawContext::setFillColor(color);
}

void CGdiplusDrawContext::setFrameColor(const CColor& color) {
    if (color == getFrameColor()) return;
    CDrawContext::setFrameColor(color);
}

void CGdiplusDrawContext::setDrawMode(CDrawMode mode) {
    if (mode == getDrawMode()) return;
    CDrawContext::setDrawMode(mode);
    gdip::GdipSetSmoothingMode(graphics, mode == kAntiAliasing ? gdip::SmoothingModeAntiAlias
                                                               : gdip::SmoothingModeNone);
}

void CGdiplusDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    CRect r(rect);
    r.normalize().offset(getOffset().x, getOffset().y);
    if (fills(style)) {
        const SolidBrush brush(getFillColor());
        gdip::GdipFillRectangle(graphics, brush.get(), real(r.left), real(r.top), real(r.width()),
                                real(r.height()));
    }
    if (strokes(style)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawRectangle(graphics, pen.get(), real(r.left) + kStrokeShift,
                                real(r.top) + kStrokeShift, real(r.width() - 1.0),
                                real(r.height() - 1.0));
    }
}

void CGdiplusDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    CRect r(rect);
    r.normalize();
    const int x = static_cast<int>(r.left + getOffset().x);
    const int y = static_cast<int>(r.top + getOffset().y);
    const int width = static_cast<int>(r.width()) - 1;
    const int height = static_cast<int>(r.height()) - 1;
    if (width <= 0 || height <= 0) return;
    if (fills(style)) {
        const SolidBrush brush(getFillColor());
        gdip::GdipFillEllipseI(graphics, brush.get(), x, y, width, height);
    }
    if (strokes(style)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawEllipse(graphics, pen.get(), real(x) + kStrokeShift, real(y) + kStrokeShift,
                              real(width), real(height));
    }
}

void CGdiplusDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle,
                                  CDrawStyle style) {
    CRect r(rect);
    r.normalize().offset(getOffset().x, getOffset().y);
    if (r.isEmpty()) return;
    const gdip::REAL sweep = arcSweep(startAngle, endAngle);
    if (fills(style)) {
        const SolidBrush brush(getFillColor());
        gdip::GdipFillPie(graphics, brush.get(), real(r.left), real(r.top), real(r.width()),
                          real(r.height()), startAngle, sweep);
    }
    if (strokes(style)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawArc(graphics, pen.get(), real(r.left) + kStrokeShift,
                          real(r.top) + kStrokeShift, real(r.width()), real(r.height()), startAngle,
                          sweep);
    }
}

void CGdiplusDrawContext::lineTo(const CPoint& point) {
    const CPoint& from = getPenPosition();
    const CPoint& origin = getOffset();
    const Pen pen(getFrameColor(), getLineWidth());
    gdip::GdipDrawLine(graphics, pen.get(), real(from.x + origin.x) + kStrokeShift,
                       real(from.y + origin.y) + kStrokeShift,
                       real(point.x + origin.x) + kStrokeShift,
                       real(point.y + origin.y) + kStrokeShift);
    moveTo(point);
}

gdip::GpFont* CGdiplusDrawContext::fontFor(const CFontDesc& font, double size, std::int32_t style) {
    auto key = std::make_tuple(font.getName(), size, style);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;

    const std::wstring family = wideText(font.getName());
    gdip::GpFontFamily* fontFamily = nullptr;
    if (gdip::GdipCreateFontFamilyFromName(family.c_str(), nullptr, &fontFamily) != gdip::Ok) {
        // A family the system does not know: its default sans-serif face
        // still draws the text.
        fontFamily = nullptr;
        gdip::GdipGetGenericFontFamilySansSerif(&fontFamily);
    }
    gdip::GpFont* made = nullptr;
    if (fontFamily) {
        if (gdip::GdipCreateFont(fontFamily, real(size), gdiplusFontStyle(style), gdip::UnitPixel,
                                 &made) != gdip::Ok) {
            made = nullptr;
        }
        gdip::GdipDeleteFontFamily(fontFamily);
    }
    fonts.emplace(std::move(key), made);
    return made;
}

gdip::GpStringFormat* CGdiplusDrawContext::textFormat(CHoriTxtAlign align) const {
    gdip::GpStringFormat* typographic = nullptr;
    gdip::GpStringFormat* format = nullptr;
    gdip::GdipStringFormatGetGenericTypographic(&typographic);
    if (!typographic || gdip::GdipCloneStringFormat(typographic, &format) != gdip::Ok) return nullptr;
    gdip::GdipSetStringFormatFlags(format, gdip::StringFormatFlagsNoWrap |
                                               gdip::StringFormatFlagsMeasureTrailingSpaces);
    gdip::StringAlignment horizontal = gdip::StringAlignmentCenter;
    if (align == kLeftText) horizontal = gdip::StringAlignmentNear;
    if (align == kRightText) horizontal = gdip::StringAlignmentFar;
    gdip::GdipSetStringFormatAlign(format, horizontal);
    gdip::GdipSetStringFormatLineAlign(format, gdip::StringAlignmentCenter);
    return format;
}

void CGdiplusDrawContext::drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align,
                                     bool antialias) {
    if (!isUsableFont(getFont(), getFontSize())) return;
    CRect r(rect);
    r.normalize().offset(getOffset().x, getOffset().y);
    if (r.isEmpty()) return;
    gdip::GpFont* font = fontFor(*getFont(), getFontSize(), getFontStyle());
    gdip::GpStringFormat* format = textFormat(align);
    if (font && format) {
        const std::wstring text = wideText(utf8);
        const gdip::RectF layout(real(r.left), real(r.top), real(r.width()), real(r.height()));
        const SolidBrush brush(getFontColor());
        gdip::GdipSetTextRenderingHint(graphics, antialias
                                                     ? gdip::TextRenderingHintClearTypeGridFit
                                                     : gdip::TextRenderingHintSingleBitPerPixelGridFit);
        gdip::GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout,
                             format, brush.get());
    }
    if (format) gdip::GdipDeleteStringFormat(format);
}

void CGdiplusDrawContext::drawBitmap(CBitmap& bitmap, const CRect& destination,
                                     const CPoint& sourceOffset, std::uint8_t alpha) {
    const auto& image = static_cast<const CGdiplusBitmap&>(bitmap.getPlatformBitmap());
    const int x = static_cast<int>(destination.left) + static_cast<int>(getOffset().x);
    const int y = static_cast<int>(destination.top) + static_cast<int>(getOffset().y);
    // Rounded, so that a width of 7.999... left by subtracting two
    // fractional edges still covers 8 pixels.
    const int width = static_cast<int>(std::lround(destination.width()));
    const int height = static_cast<int>(std::lround(destination.height()));
    if (width <= 0 || height <= 0 || alpha == 0) return;
    const int sourceX = static_cast<int>(sourceOffset.x);
    const int sourceY = static_cast<int>(sourceOffset.y);

    gdip::GpImageAttributes* attributes = nullptr;
    if (alpha != 255 && gdip::GdipCreateImageAttributes(&attributes) == gdip::Ok) {
        gdip::ColorMatrix scaleAlpha{};
        for (int i = 0; i < 5; ++i) scaleAlpha.m[i][i] = 1.0f;
        scaleAlpha.m[3][3] = alpha / 255.0f;
        gdip::GdipSetImageAttributesColorMatrix(attributes, gdip::ColorAdjustTypeDefault, TRUE,
                                                &scaleAlpha, nullptr, gdip::ColorMatrixFlagsDefault);
    }
    gdip::GdipDrawImageRectRectI(graphics, image.get(), x, y, width, height, sourceX, sourceY, width,
                                 height, gdip::UnitPixel, attributes, nullptr, nullptr);
    if (attributes) gdip::GdipDisposeImageAttributes(attributes);
}

double CGdiplusDrawContext::measureStringWidth(const CFontDesc& font, double size,
                                               std::int32_t style, std::string_view utf8) {
    gdip::GpFont* gpFont = fontFor(font, size, style);
    gdip::GpStringFormat* format = textFormat(kLeftText);
    double width = 0.0;
    const std::wstring text = wideText(utf8);
    if (gpFont && format && !text.empty()) {
        const gdip::RectF layout(0.0f, 0.0f, kUnboundedLayout, kUnboundedLayout);
        gdip::RectF bounds;
        if (gdip::GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), gpFont,
                                    &layout, format, &bounds, nullptr, nullptr) == gdip::Ok) {
            width = bounds.Width;
        }
    }
    if (format) gdip::GdipDeleteStringFormat(format);
    return width;
}

double CGdiplusDrawContext::measureLineHeight(const CFontDesc& font, double size,
                                              std::int32_t style) {
    gdip::GpFont* gpFont = fontFor(font, size, style);
    gdip::REAL height = 0.0f;
    if (gpFont) gdip::GdipGetFontHeight(gpFont, graphics, &height);
    return height;
}
