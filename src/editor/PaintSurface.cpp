// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's canvas, drawn with the editor's primitives.
#include "editor/PaintSurface.h"

#include "editor/Bitmap.h"
#include "editor/Paint.h"
#include "platform/kit/CFontDesc.h"

// The surface owns one reference to each cached font and gives it back here; empty entries are
// skipped.
PaintSurface::~PaintSurface() {
    for (CFontDesc* font : FontCache) {
        if (font != nullptr) font->forget();
    }
}

// Passes the surface itself, whose DrawContext the primitive looks up. Like the other drawing and
// text calls here, it has an effect only while the view has lent a context.
bool PaintSurface::SetFontColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    return PaintSetFontColor(this, red, green, blue, alpha);
}

bool PaintSurface::SetFillColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    return PaintSetFillColor(this, red, green, blue, alpha);
}

bool PaintSurface::SetMode(std::int32_t mode) { return PaintSetMode(this, mode); }

bool PaintSurface::Rect(double left, double top, double right, double bottom, std::int32_t style) {
    return PaintRect(this, left, top, right, bottom, style);
}

bool PaintSurface::String(const std::string& text, double left, double top, double right, double bottom,
                          std::uint8_t opaque, std::int32_t alignment) {
    return PaintString(this, text, left, top, right, bottom, opaque, alignment);
}

double PaintSurface::StringWidth(const std::string& text) { return PaintStringWidth(this, text); }

bool PaintSurface::SelectFont(const std::string& family, std::int32_t size, std::int32_t style) {
    return PaintSelectFont(this, family, size, style);
}

// The handle starts empty, so its width and height read as 0 until a load succeeds.
BitmapHandlePtr PaintSurface::NewImage() { return MakeBitmapHandle(); }

// Loading and measuring images do not touch DrawContext, so they also work outside a pass; only
// DrawImage needs one.
bool PaintSurface::LoadImageResource(BitmapHandle* image, std::int32_t id) { return BitmapLoadResource(image, id); }

bool PaintSurface::LoadImageFile(BitmapHandle* image, const std::string& path) { return BitmapLoadFile(image, path); }

double PaintSurface::ImageWidth(BitmapHandle* image) { return BitmapWidth(image); }

double PaintSurface::ImageHeight(BitmapHandle* image) { return BitmapHeight(image); }

bool PaintSurface::DrawImage(BitmapHandle* image, double left, double top, double right, double bottom, double sourceX,
                             double sourceY) {
    // The image comes first and the surface second here, unlike the Paint primitives, which take
    // the surface first.
    return BitmapDraw(image, this, left, top, right, bottom, sourceX, sourceY);
}
