// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/win32/CGdiplusDrawContext.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/Utf8.h"
#include "platform/kit/win32/CGdiplusBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// GDI+ works in single precision, and Wine's GDI+ turns layout boxes and
// glyph positions into whole device pixels without range checks. Whatever a
// drawing call is given (an extreme or restored value may reach one), GDI+
// gets coordinates within this reach, where single precision still holds
// whole pixels exactly, and nothing at all from a coordinate that is not a
// number or is infinite.
constexpr double kReach = 1 << 22;

double withinReach(double value) { return std::clamp(value, -kReach, kReach); }

// The rectangle in device pixels with its corners ordered and kept within
// reach; false when a coordinate is not finite.
bool deviceRect(const CRect& rect, const CPoint& origin, CRect& device) {
    CRect r(rect);
    r.normalize().offset(origin.x, origin.y);
    for (const double edge : {r.left, r.top, r.right, r.bottom}) {
        if (!std::isfinite(edge)) return false;
    }
    device = CRect(withinReach(r.left), withinReach(r.top), withinReach(r.right), withinReach(r.bottom));
    return true;
}

bool devicePoint(const CPoint& point, const CPoint& origin, gdip::REAL& x, gdip::REAL& y) {
    const double px = point.x + origin.x;
    const double py = point.y + origin.y;
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    x = static_cast<gdip::REAL>(withinReach(px));
    y = static_cast<gdip::REAL>(withinReach(py));
    return true;
}

// Pen widths past the reach draw nothing more than the reach does.
gdip::REAL penWidth(double width) {
    return static_cast<gdip::REAL>(std::isfinite(width) ? std::clamp(width, 0.0, kReach) : 1.0);
}

// Wine's GDI+ cuts curves (ellipses, arcs, pies) into lines in single
// precision, halving each piece until it is flat. Its flatness test rounds
// in proportion to the product of a point's coordinates: past about 2^22
// square pixels for a curve a pixel across, and far sooner for a smaller
// one (a hundredth of a pixel at 200,200), the test never passes and the
// halving recurses until the stack overflows, which ends the host. Curves
// are drawn only where that cannot happen: at least a pixel across, with
// every corner of the box, widened by the pen, within a product of 2^20.
// Panels are well inside that (704 x 272 is under 2^18).
constexpr double kSmallestCurve = 1.0;
constexpr double kLargestCornerProduct = 1 << 20;

bool safeCurve(const CRect& box, double penWidth) {
    if (box.width() < kSmallestCurve || box.height() < kSmallestCurve) return false;
    const double margin = penWidth / 2 + 1;
    for (const double x : {box.left - margin, box.right + margin}) {
        for (const double y : {box.top - margin, box.bottom + margin}) {
            if (std::abs(x * y) > kLargestCornerProduct) return false;
        }
    }
    return true;
}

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
        gdip::GdipCreatePen1(argbOf(color), penWidth(width), gdip::UnitPixel, &pen);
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

CGdiplusDrawContext::CGdiplusDrawContext(gdip::GpGraphics* graphics, double deviceScale)
    : session(GdiplusSession::acquire()), graphics(graphics) {
    gdip::GdipSaveGraphics(graphics, &savedState);
    setDeviceScale(deviceScale);
    gdip::GdipSetPageUnit(graphics, gdip::UnitPixel);
    if (deviceScale != 1.0) {
        gdip::GdipScaleWorldTransform(graphics, static_cast<gdip::REAL>(deviceScale),
                                      static_cast<gdip::REAL>(deviceScale), gdip::MatrixOrderPrepend);
    }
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
    gdip::GdipSetSmoothingMode(graphics,
                               mode == kAntiAliasing ? gdip::SmoothingModeAntiAlias : gdip::SmoothingModeNone);
}

void CGdiplusDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    CRect r;
    if (!deviceRect(rect, getOffset(), r)) return;
    if (fills(style)) {
        const SolidBrush brush(getFillColor());
        gdip::GdipFillRectangle(graphics, brush.get(), real(r.left), real(r.top), real(r.width()), real(r.height()));
    }
    if (strokes(style)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawRectangle(graphics, pen.get(), real(r.left) + kStrokeShift, real(r.top) + kStrokeShift,
                                real(r.width() - 1.0), real(r.height() - 1.0));
    }
}

void CGdiplusDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    CRect r;
    if (!deviceRect(rect, getOffset(), r)) return;
    const int x = static_cast<int>(r.left);
    const int y = static_cast<int>(r.top);
    const int width = static_cast<int>(r.width()) - 1;
    const int height = static_cast<int>(r.height()) - 1;
    if (width <= 0 || height <= 0) return;
    if (!safeCurve(CRect(x, y, x + width, y + height), strokes(style) ? penWidth(getLineWidth()) : 0.0)) return;
    if (fills(style)) {
        const SolidBrush brush(getFillColor());
        gdip::GdipFillEllipseI(graphics, brush.get(), x, y, width, height);
    }
    if (strokes(style)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawEllipse(graphics, pen.get(), real(x) + kStrokeShift, real(y) + kStrokeShift, real(width),
                              real(height));
    }
}

void CGdiplusDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) {
    CRect r;
    if (!deviceRect(rect, getOffset(), r) || r.isEmpty()) return;
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    if (!safeCurve(r, strokes(style) ? penWidth(getLineWidth()) : 0.0)) return;
    const gdip::REAL sweep = arcSweep(startAngle, endAngle);
    if (fills(style)) {
        const SolidBrush brush(getFillColor());
        gdip::GdipFillPie(graphics, brush.get(), real(r.left), real(r.top), real(r.width()), real(r.height()),
                          startAngle, sweep);
    }
    if (strokes(style)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawArc(graphics, pen.get(), real(r.left) + kStrokeShift, real(r.top) + kStrokeShift, real(r.width()),
                          real(r.height()), startAngle, sweep);
    }
}

void CGdiplusDrawContext::lineTo(const CPoint& point) {
    gdip::REAL fromX, fromY, toX, toY;
    if (devicePoint(getPenPosition(), getOffset(), fromX, fromY) && devicePoint(point, getOffset(), toX, toY)) {
        const Pen pen(getFrameColor(), getLineWidth());
        gdip::GdipDrawLine(graphics, pen.get(), fromX + kStrokeShift, fromY + kStrokeShift, toX + kStrokeShift,
                           toY + kStrokeShift);
    }
    moveTo(point);
}

namespace {

gdip::GpFont* fontOfFamily(gdip::GpFontFamily* family, gdip::REAL size, INT style) {
    gdip::GpFont* font = nullptr;
    if (gdip::GdipCreateFont(family, size, style, gdip::UnitPixel, &font) != gdip::Ok) return nullptr;
    return font;
}

// Made from a family that this call creates and deletes.
template <class MakeFamily>
gdip::GpFont* fontOfOwnFamily(MakeFamily makeFamily, gdip::REAL size, INT style) {
    gdip::GpFontFamily* family = nullptr;
    if (makeFamily(&family) != gdip::Ok || !family) return nullptr;
    gdip::GpFont* font = fontOfFamily(family, size, style);
    gdip::GdipDeleteFontFamily(family);
    return font;
}

// A font of the family at the size and GDI+ style, or of a family that
// stands in for it; null only when the system has no font at all.
gdip::GpFont* anyFont(const std::wstring& family, gdip::REAL size, INT style) {
    // The family asked for; then GDI+'s generic sans-serif face; then
    // whatever the system has. A stock Wine prefix has neither Arial nor
    // the generic faces, and its text must not vanish for that.
    if (gdip::GpFont* font = fontOfOwnFamily(
            [&](gdip::GpFontFamily** made) {
                return gdip::GdipCreateFontFamilyFromName(family.c_str(), nullptr, made);
            },
            size, style)) {
        return font;
    }
    if (gdip::GpFont* font = fontOfOwnFamily(gdip::GdipGetGenericFontFamilySansSerif, size, style)) return font;
    // The installed collection belongs to GDI+, and so do the families it
    // lists; a font keeps its own copy of its family.
    gdip::GpFontCollection* installed = nullptr;
    INT count = 0;
    if (gdip::GdipNewInstalledFontCollection(&installed) != gdip::Ok ||
        gdip::GdipGetFontCollectionFamilyCount(installed, &count) != gdip::Ok || count <= 0) {
        return nullptr;
    }
    std::vector<gdip::GpFontFamily*> families(static_cast<std::size_t>(count));
    INT found = 0;
    if (gdip::GdipGetFontCollectionFamilyList(installed, count, families.data(), &found) != gdip::Ok) return nullptr;
    for (INT i = 0; i < found; ++i) {
        if (gdip::GpFont* font = families[i] ? fontOfFamily(families[i], size, style) : nullptr) return font;
    }
    return nullptr;
}

}  // namespace

gdip::GpFont* CGdiplusDrawContext::fontFor(const CFontDesc& font, double size, std::int32_t style) {
    auto key = std::make_tuple(font.getName(), size, style);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    gdip::GpFont* made = anyFont(wideText(font.getName()), real(size), gdiplusFontStyle(style));
    fonts.emplace(std::move(key), made);
    return made;
}

gdip::GpStringFormat* CGdiplusDrawContext::textFormat(CHoriTxtAlign align) const {
    gdip::GpStringFormat* typographic = nullptr;
    gdip::GpStringFormat* format = nullptr;
    gdip::GdipStringFormatGetGenericTypographic(&typographic);
    if (!typographic || gdip::GdipCloneStringFormat(typographic, &format) != gdip::Ok) return nullptr;
    gdip::GdipSetStringFormatFlags(format,
                                   gdip::StringFormatFlagsNoWrap | gdip::StringFormatFlagsMeasureTrailingSpaces);
    gdip::StringAlignment horizontal = gdip::StringAlignmentCenter;
    if (align == kLeftText) horizontal = gdip::StringAlignmentNear;
    if (align == kRightText) horizontal = gdip::StringAlignmentFar;
    gdip::GdipSetStringFormatAlign(format, horizontal);
    gdip::GdipSetStringFormatLineAlign(format, gdip::StringAlignmentCenter);
    return format;
}

void CGdiplusDrawContext::drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    if (!isUsableFont(getFont(), getFontSize())) return;
    CRect r;
    if (!deviceRect(rect, getOffset(), r) || r.isEmpty()) return;
    gdip::GpFont* font = fontFor(*getFont(), getFontSize(), getFontStyle());
    gdip::GpStringFormat* format = textFormat(align);
    if (font && format) {
        const std::wstring text = wideText(utf8);
        const gdip::RectF layout(real(r.left), real(r.top), real(r.width()), real(r.height()));
        const SolidBrush brush(getFontColor());
        gdip::GdipSetTextRenderingHint(graphics, antialias ? gdip::TextRenderingHintClearTypeGridFit
                                                           : gdip::TextRenderingHintSingleBitPerPixelGridFit);
        gdip::GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout, format, brush.get());
    }
    if (format) gdip::GdipDeleteStringFormat(format);
}

void CGdiplusDrawContext::drawBitmap(CBitmap& bitmap, const CRect& destination, const CPoint& sourceOffset,
                                     std::uint8_t alpha) {
    int density = 1;
    const auto& image = static_cast<const CGdiplusBitmap&>(bitmap.getPlatformBitmap(getDeviceScale(), density));
    const CRect d(destination);
    const double values[] = {d.left,         d.top,          d.right,       d.bottom,
                             sourceOffset.x, sourceOffset.y, getOffset().x, getOffset().y};
    for (const double value : values) {
        if (!std::isfinite(value)) return;
    }
    const auto pixel = [](double value) { return static_cast<int>(withinReach(value)); };
    const int x = pixel(d.left) + pixel(getOffset().x);
    const int y = pixel(d.top) + pixel(getOffset().y);
    // Rounded, so that a width of 7.999... left by subtracting two
    // fractional edges still covers 8 pixels.
    const int width = pixel(std::round(d.width()));
    const int height = pixel(std::round(d.height()));
    if (width <= 0 || height <= 0 || alpha == 0) return;
    const int sourceX = pixel(sourceOffset.x);
    const int sourceY = pixel(sourceOffset.y);

    gdip::GpImageAttributes* attributes = nullptr;
    if (alpha != 255 && gdip::GdipCreateImageAttributes(&attributes) == gdip::Ok) {
        gdip::ColorMatrix scaleAlpha{};
        for (int i = 0; i < 5; ++i) scaleAlpha.m[i][i] = 1.0f;
        scaleAlpha.m[3][3] = alpha / 255.0f;
        gdip::GdipSetImageAttributesColorMatrix(attributes, gdip::ColorAdjustTypeDefault, TRUE, &scaleAlpha, nullptr,
                                                gdip::ColorMatrixFlagsDefault);
    }
    // The picture's pixels are 1/density panel pixels: copied where they meet
    // the device pixels one to one, otherwise resampled with a smooth filter.
    const bool oneToOne = density == getDeviceScale();
    if (!oneToOne) gdip::GdipSetInterpolationMode(graphics, gdip::InterpolationModeHighQualityBicubic);
    gdip::GdipDrawImageRectRectI(graphics, image.get(), x, y, width, height, sourceX * density, sourceY * density,
                                 width * density, height * density, gdip::UnitPixel, attributes, nullptr, nullptr);
    if (!oneToOne) gdip::GdipSetInterpolationMode(graphics, gdip::InterpolationModeNearestNeighbor);
    if (attributes) gdip::GdipDisposeImageAttributes(attributes);
}

double CGdiplusDrawContext::measureStringWidth(const CFontDesc& font, double size, std::int32_t style,
                                               std::string_view utf8) {
    gdip::GpFont* gpFont = fontFor(font, size, style);
    gdip::GpStringFormat* format = textFormat(kLeftText);
    double width = 0.0;
    const std::wstring text = wideText(utf8);
    if (gpFont && format && !text.empty()) {
        const gdip::RectF layout(0.0f, 0.0f, kUnboundedLayout, kUnboundedLayout);
        gdip::RectF bounds;
        if (gdip::GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), gpFont, &layout, format,
                                    &bounds, nullptr, nullptr) == gdip::Ok) {
            width = bounds.Width;
        }
    }
    if (format) gdip::GdipDeleteStringFormat(format);
    return width;
}

double CGdiplusDrawContext::measureLineHeight(const CFontDesc& font, double size, std::int32_t style) {
    gdip::GpFont* gpFont = fontFor(font, size, style);
    gdip::REAL height = 0.0f;
    if (gpFont) gdip::GdipGetFontHeight(gpFont, graphics, &height);
    return height;
}
