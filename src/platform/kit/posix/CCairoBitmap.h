// SPDX-License-Identifier: GPL-3.0-or-later
// The cairo form of a decoded picture: an ARGB32 image surface.
#pragma once

#include "platform/kit/CPlatformBitmap.h"

#include <cairo.h>

class CCairoBitmap : public CPlatformBitmap {
public:
    // Takes over the caller's reference to surface.
    explicit CCairoBitmap(cairo_surface_t* surface) : surface(surface) {}
    ~CCairoBitmap() override { cairo_surface_destroy(surface); }
    CCairoBitmap(const CCairoBitmap&) = delete;
    CCairoBitmap& operator=(const CCairoBitmap&) = delete;

    int width() const override { return cairo_image_surface_get_width(surface); }
    int height() const override { return cairo_image_surface_get_height(surface); }
    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface;
};
