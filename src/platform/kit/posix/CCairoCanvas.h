// SPDX-License-Identifier: GPL-3.0-or-later
// A frame's back buffer: an ARGB32 image the views are drawn into before
// the result is shown (or, offscreen, read back).
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CRect.h"

#include <cairo.h>

#include <string>

class CFrame;

class CCairoCanvas {
public:
    CCairoCanvas(int width, int height);
    ~CCairoCanvas();
    CCairoCanvas(const CCairoCanvas&) = delete;
    CCairoCanvas& operator=(const CCairoCanvas&) = delete;

    // Draws the frame's views inside an area given in device pixels, at the
    // frame's scale.
    void paint(CFrame& owner, const CRect& deviceArea);

    // A new, empty back buffer of that size; false (keeping the old one) when
    // it cannot be made.
    bool resize(int width, int height);

    bool readPixel(int x, int y, CColor& color) const;
    bool writePng(const std::string& utf8Path) const;
    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface;
};
