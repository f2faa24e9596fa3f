// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/posix/CCairoDrawContext.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/Utf8.h"
#include "platform/kit/posix/CCairoBitmap.h"
#include "platform/kit/posix/CairoFontFaces.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Translates the kit's drawing calls into cairo paths, text and pictures. Shapes add the view
// offset to their coordinates, build a path and hand it to fillAndStroke, which leaves the path
// empty for the next shape. Colours stay in the base class until something is drawn, because cairo
// has a single source that fill, frame, text and pictures share. Text and pictures change clip,
// font or source between a cairo_save and cairo_restore, so nothing of that leaks into later
// calls.
void setSource(cairo_t* cr, const CColor& color) {
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

double degrees(double angle) { return angle * std::numbers::pi / 180.0; }

// Cairo puts pixel edges on whole coordinates; a one-pixel line along a
// whole coordinate must sit on the pixel centres to cover exactly one row.
constexpr double kStrokeShift = 0.5;

// Makes the font current on cr for text drawn or measured there.
void selectFont(cairo_t* cr, const CFontDesc& font, double size, std::int32_t style, bool antialias) {
    cairo_set_font_face(cr, CairoFontFace(font.getName(), style));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Rounds the metrics to whole device pixels, so glyph advances depend on the scale as well as
    // on the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    // Cairo copies the options, so they can be destroyed right after.
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// The scale is both recorded in the base class, where drawBitmap asks for it, and applied to cr,
// so the drawing code works in panel pixels throughout. Antialiasing starts off; setDrawMode turns
// it on.
CCairoDrawContext::CCairoDrawContext(cairo_t* cr, double deviceScale) : cr(cr) {
    cairo_save(cr);
    setDeviceScale(deviceScale);
    if (deviceScale != 1.0) cairo_scale(cr, deviceScale, deviceScale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

CCairoDrawContext::~CCairoDrawContext() { cairo_restore(cr); }

void CCairoDrawContext::setFillColor(const CColor& color) {
    if (color == getFillColor()) return;
    CDrawContext::setFillColor(color);
}

void CCairoDrawContext::setFrameColor(const CColor& color) {
    if (color == getFrameColor()) return;
    CDrawContext::setFrameColor(color);
}

void CCairoDrawContext::setDrawMode(CDrawMode mode) {
    if (mode == getDrawMode()) return;
    CDrawContext::setDrawMode(mode);
    cairo_set_antialias(cr, mode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CCairoDrawContext::fillAndStroke(CDrawStyle style) {
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        setSource(cr, getFillColor());
        if (style == kDrawFilledAndStroked) {
            // cairo_fill would consume the path that the stroke below still needs.
            cairo_fill_preserve(cr);
        } else {
            cairo_fill(cr);
        }
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        setSource(cr, getFrameColor());
        cairo_set_line_width(cr, getLineWidth());
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

void CCairoDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    CRect r(rect);
    r.normalize().offset(getOffset().x, getOffset().y);
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        fillAndStroke(kDrawFilled);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        // The outline stays inside the rectangle: for left 0 and width 10 the path runs from 0.5
        // to 9.5, and a one-pixel line on it covers columns 0 to 9, the same ones the fill covers.
        cairo_rectangle(cr, r.left + kStrokeShift, r.top + kStrokeShift, r.width() - 1.0, r.height() - 1.0);
        fillAndStroke(kDrawStroked);
    }
}

// Draws on a unit circle stretched to the box. The angles are therefore those of the circle before
// stretching, and in a box that is not square they differ from the angles seen on the panel.
void CCairoDrawContext::ellipsePath(double x, double y, double width, double height, double startRadians,
                                    double endRadians, bool pie) {
    cairo_save(cr);
    cairo_translate(cr, x + width / 2.0, y + height / 2.0);
    cairo_scale(cr, width / 2.0, height / 2.0);
    // Starting at the centre makes cairo_arc add the first radius; closing the path adds the
    // second.
    if (pie) cairo_move_to(cr, 0.0, 0.0);
    cairo_arc(cr, 0.0, 0.0, 1.0, startRadians, endRadians);
    if (pie) cairo_close_path(cr);
    // Restored before the caller strokes, or the line width would be stretched with the box. The
    // path survives because it is not part of the saved state.
    cairo_restore(cr);
}

void CCairoDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    CRect r(rect);
    r.normalize();
    const int x = static_cast<int>(r.left + getOffset().x);
    const int y = static_cast<int>(r.top + getOffset().y);
    // One less than the box, so that the outline, shifted by half a pixel, ends in the last
    // column: a box 10 wide gives 9, from 0.5 to 9.5. A box one pixel wide or high draws nothing.
    const int width = static_cast<int>(r.width()) - 1;
    const int height = static_cast<int>(r.height()) - 1;
    if (width <= 0 || height <= 0) return;
    const double fullCircle = 2.0 * std::numbers::pi;
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        ellipsePath(x, y, width, height, 0.0, fullCircle, false);
        fillAndStroke(kDrawFilled);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        ellipsePath(x + kStrokeShift, y + kStrokeShift, width, height, 0.0, fullCircle, false);
        fillAndStroke(kDrawStroked);
    }
}

void CCairoDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) {
    CRect r(rect);
    r.normalize().offset(getOffset().x, getOffset().y);
    // An empty box would scale by zero, which puts the cairo context into an error state that
    // stops all later drawing.
    if (r.isEmpty()) return;
    const double start = degrees(startAngle);
    const double end = degrees(static_cast<double>(startAngle) + arcSweep(startAngle, endAngle));
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        ellipsePath(r.left, r.top, r.width(), r.height(), start, end, true);
        fillAndStroke(kDrawFilled);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        // Without the pie only the curve is stroked, not the two radii that bound the filled part.
        ellipsePath(r.left + kStrokeShift, r.top + kStrokeShift, r.width(), r.height(), start, end, false);
        fillAndStroke(kDrawStroked);
    }
}

void CCairoDrawContext::lineTo(const CPoint& point) {
    const CPoint& from = getPenPosition();
    const CPoint& origin = getOffset();
    cairo_move_to(cr, from.x + origin.x + kStrokeShift, from.y + origin.y + kStrokeShift);
    cairo_line_to(cr, point.x + origin.x + kStrokeShift, point.y + origin.y + kStrokeShift);
    fillAndStroke(kDrawStroked);
    // The pen keeps the point without the offset, in the caller's coordinates, since the offset is
    // added again when the next line starts here.
    moveTo(point);
}

void CCairoDrawContext::drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    // Also guards the dereference of getFont() below.
    if (!isUsableFont(getFont(), getFontSize())) return;
    CRect r(rect);
    r.normalize().offset(getOffset().x, getOffset().y);
    if (r.isEmpty()) return;
    const std::string text = ValidUtf8(utf8);

    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    selectFont(cr, *getFont(), getFontSize(), getFontStyle(), antialias);
    cairo_text_extents_t textExtents;
    cairo_text_extents(cr, text.c_str(), &textExtents);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);

    double x = r.left;
    if (align == kRightText) {
        // With a rectangle 100 wide and an advance of 40, right-aligned text starts 60 in and
        // centred text 30 in. Text wider than the rectangle gives a negative distance and is cut
        // by the clip, on both sides when centred.
        x = r.right - textExtents.x_advance;
    } else if (align != kLeftText) {
        x = r.left + (r.width() - textExtents.x_advance) / 2.0;
    }
    const double inkHeight = fontExtents.ascent + fontExtents.descent;
    // Centres the font's line, not the ink of this text, so strings with and without descenders
    // share a baseline. Height 20, ascent 9 and descent 3 put it at 4 + 9 = 13 below the top.
    const double baseline = r.top + (r.height() - inkHeight) / 2.0 + fontExtents.ascent;
    setSource(cr, getFontColor());
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    // Showing text leaves a current point behind, and cairo_restore does not clear it.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void CCairoDrawContext::drawBitmap(CBitmap& bitmap, const CRect& destination, const CPoint& sourceOffset,
                                   std::uint8_t alpha) {
    int density = 1;
    // The unchecked cast relies on the platform bitmaps in a cairo build being CCairoBitmap
    // objects.
    const auto& image = static_cast<const CCairoBitmap&>(bitmap.getPlatformBitmap(getDeviceScale(), density));
    // Edge and offset are cut to whole pixels separately, so 10.6 and 5.6 give 15, not 16.
    const int x = static_cast<int>(destination.left) + static_cast<int>(getOffset().x);
    const int y = static_cast<int>(destination.top) + static_cast<int>(getOffset().y);
    // Rounded, so that a width of 7.999... left by subtracting two
    // fractional edges still covers 8 pixels.
    const int width = static_cast<int>(std::lround(destination.width()));
    const int height = static_cast<int>(std::lround(destination.height()));
    if (width <= 0 || height <= 0 || alpha == 0) return;
    const int sourceX = static_cast<int>(sourceOffset.x);
    const int sourceY = static_cast<int>(sourceOffset.y);

    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, image.getSurface(), x - sourceX, y - sourceY);
    // The picture's pixels are 1/density panel pixels. Where they meet the
    // device pixels one to one they are copied; otherwise they are shrunk
    // (or, for pictures with no denser version, enlarged) with a smoothing
    // filter.
    cairo_matrix_t toPicture;
    cairo_matrix_init_scale(&toPicture, density, density);
    // The matrix leads from the panel to the picture, and the translation acts before the scale.
    // With density 2, x 10 and sourceX 4, panel position 13 reads picture position (13 - 10 + 4) *
    // 2 = 14. It replaces the placement that cairo_set_source_surface made.
    cairo_matrix_translate(&toPicture, sourceX - x, sourceY - y);
    cairo_pattern_set_matrix(cairo_get_source(cr), &toPicture);
    // Density 2 at scale 2.0 is copied; at scale 1.5 it is filtered.
    const bool oneToOne = density == getDeviceScale();
    cairo_pattern_set_filter(cairo_get_source(cr), oneToOne ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    if (alpha == 255) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha / 255.0);
    }
    cairo_restore(cr);
}

// Selects the font as drawString does, so the two agree for antialiased text. The result is the
// advance, which counts trailing spaces that the ink width would miss.
double CCairoDrawContext::measureStringWidth(const CFontDesc& font, double size, std::int32_t style,
                                             std::string_view utf8) {
    const std::string text = ValidUtf8(utf8);
    cairo_save(cr);
    selectFont(cr, font, size, style, true);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    return extents.x_advance;
}

double CCairoDrawContext::measureLineHeight(const CFontDesc& font, double size, std::int32_t style) {
    cairo_save(cr);
    selectFont(cr, font, size, style, true);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    cairo_restore(cr);
    // The font's recommended distance between baselines, which may be more than the ascent plus
    // descent that drawString centres by.
    return extents.height;
}
