// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/posix/CCairoCanvas.h"

#include "platform/kit/CFrame.h"
#include "platform/kit/posix/CCairoDrawContext.h"

#include <cstdint>

// Keeps a frame's picture in one cairo image surface that paint draws into and the readers take
// from. The canvas owns the surface: resize replaces it only once the new one is known to be good,
// and the destructor releases the last one. Pixels are stored premultiplied, so readPixel divides
// the alpha out again.
CCairoCanvas::CCairoCanvas(int width, int height)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

CCairoCanvas::~CCairoCanvas() { cairo_surface_destroy(surface); }

bool CCairoCanvas::resize(int width, int height) {
    cairo_surface_t* resized = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through a surface in an error state, not a null pointer, and that
    // surface has to be destroyed too.
    if (cairo_surface_status(resized) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(resized);
        return false;
    }
    cairo_surface_destroy(surface);
    surface = resized;
    return true;
}

void CCairoCanvas::paint(CFrame& owner, const CRect& deviceArea) {
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, deviceArea.left, deviceArea.top, deviceArea.width(), deviceArea.height());
    cairo_clip(cr);
    {
        // The inner block ends the draw context, whose destructor restores cr, before cr is
        // destroyed.
        CCairoDrawContext context(cr, owner.getScale());
        owner.drawViews(context, owner.toPanel(deviceArea));
    }
    cairo_destroy(cr);
    // Finishes pending drawing so that readPixel may look at the memory directly.
    cairo_surface_flush(surface);
}

bool CCairoCanvas::readPixel(int x, int y, CColor& color) const {
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface)) {
        return false;
    }
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    const std::uint32_t alpha = pixel >> 24;
    auto unpremultiplied = [alpha](std::uint32_t channel) {
        // Rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
    };
    color = CColor{unpremultiplied((pixel >> 16) & 0xFF), unpremultiplied((pixel >> 8) & 0xFF),
                   unpremultiplied(pixel & 0xFF), static_cast<std::uint8_t>(alpha)};
    return true;
}

bool CCairoCanvas::writePng(const std::string& utf8Path) const {
    return cairo_surface_write_to_png(surface, utf8Path.c_str()) == CAIRO_STATUS_SUCCESS;
}
