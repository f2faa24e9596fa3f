// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel-level building blocks for the panel artwork: premultiplied colours,
// a float picture filled by a per-pixel shading function with supersampling,
// deterministic noise, and the hand-over to cairo and to PNG files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artwork {

// Premultiplied red, green, blue, alpha in 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;
};

Color opaque(double r, double g, double b);
Color grey(double level);
Color withAlpha(Color straight, double alpha);  // from straight colour to premultiplied
Color over(Color top, Color bottom);
Color scaled(Color c, double factor);  // brightness only, alpha kept
Color mix(Color a, Color b, double t);

// Pixels of the picture being drawn per panel pixel (1, 2 or 3). Shading
// functions work in panel pixels; this sets how finely they are sampled and
// how wide an anti-aliased edge is (one picture pixel).
void setDensity(int pixelsPerPanelPixel);
int density();

double clamp01(double v);
double smoothstep(double edge0, double edge1, double v);

// Coverage of a disc edge at signed distance d in panel pixels (negative
// inside), one picture pixel wide.
double edgeCoverage(double signedDistance);

// Hash noise: the same numbers on every machine for the same arguments.
double hashNoise(int x, int y, int seed);         // 0..1, one value per lattice point
double valueNoise(double x, double y, int seed);  // 0..1, smooth between lattice points

class Picture {
public:
    Picture(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    Color& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; }
    const Color& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }

    // Every pixel becomes the average of samples x samples evaluations of
    // shade at sub-pixel positions (pixel centres at +0.5), given to shade in
    // panel pixels (picture pixels divided by the density).
    void fill(const std::function<Color(double x, double y)>& shade, int samples);

    cairo_surface_t* toSurface() const;  // caller destroys
    static Picture fromSurface(cairo_surface_t* surface);

private:
    int w;
    int h;
    std::vector<Color> pixels;
};

// Writes 8-bit RGBA with sRGB, gamma and chromaticity chunks; throws on failure.
void writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace artwork
