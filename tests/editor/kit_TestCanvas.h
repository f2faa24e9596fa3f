// SPDX-License-Identifier: GPL-3.0-or-later
// An image surface with a cairo draw context over it, cleared to opaque
// white, for pixel checks of kit drawing.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/posix/CCairoDrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>

// Lets kit drawing run against memory and reads the result back. A TestCanvas owns the cairo
// surface, the cairo context on it and the kit context that draw() hands out; tests draw through
// that and then ask for pixels, ink counts or a comparison with a second canvas. This operator
// makes colours readable in failure messages, with casts to int because the 8-bit channels would
// print as characters.
inline std::ostream& operator<<(std::ostream& out, const CColor& c) {
    return out << "rgba(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << "," << int(c.alpha) << ")";
}

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

class TestCanvas {
public:
    TestCanvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
        context = std::make_unique<CCairoDrawContext>(cr);
    }
    ~TestCanvas() {
        // The kit context uses cr, so it must go first. Left to the member's own destructor, it
        // would be destroyed only after this body, when cr is gone already.
        context.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    CDrawContext& draw() { return *context; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }

    // The pixel as stored (the canvas is opaque, so no unpremultiplying).
    CColor pixel(int x, int y) {
        // Cairo requires a flush before the memory is read directly, as drawing may still be
        // pending.
        cairo_surface_flush(surface);
        // The stride is in bytes, so the row is found on the byte pointer, and only then are whole
        // 32-bit pixels indexed.
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        // ARGB32 keeps alpha in the top byte of a native-endian word, then red, green and blue.
        // 0xFFFF0000 thus reads as red 255, green 0, blue 0, alpha 255.
        return CColor{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
    }
    bool isWhite(int x, int y) { return pixel(x, y) == kWhiteCColor; }

    // Counts pixels that differ from white inside [left, right) x [top, bottom).
    int inkedPixels(int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += isWhite(x, y) ? 0 : 1;
        return count;
    }

    bool samePixelsAs(TestCanvas& other) {
        cairo_surface_flush(surface);
        cairo_surface_flush(other.surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Differing sizes must be ruled out before std::equal, which takes its length from this
        // canvas and would read past the end of a smaller one.
        if (stride != cairo_image_surface_get_stride(other.surface) || height() != other.height()) return false;
        return std::equal(cairo_image_surface_get_data(surface),
                          cairo_image_surface_get_data(surface) + stride * height(),
                          cairo_image_surface_get_data(other.surface));
    }

    void writePng(const char* path) { cairo_surface_write_to_png(surface, path); }

private:
    cairo_surface_t* surface;
    cairo_t* cr;
    std::unique_ptr<CCairoDrawContext> context;
};
