// SPDX-License-Identifier: GPL-3.0-or-later
#include "Raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace artwork {

// Colours pass through here in two stages: shading functions yield premultiplied doubles that
// Picture::fill averages, then toSurface rounds them to cairo's 8-bit words, which writePng turns
// into a file. Values may leave 0..1 until toSurface clamps them. The density is one value for the
// whole process, read by fill and edgeCoverage, so it must be set before drawing starts and stay
// put until the drawing is done.
Color opaque(double r, double g, double b) { return {r, g, b, 1.0}; }

Color grey(double level) { return opaque(level, level, level); }

Color withAlpha(Color straight, double alpha) {
    return {straight.r * alpha, straight.g * alpha, straight.b * alpha, alpha};
}

// Both colours must be premultiplied, which is why top is added unweighted and only bottom is
// dimmed by what top lets through. Half-transparent red {0.5, 0, 0, 0.5} over opaque white gives
// keep 0.5 and {1.0, 0.5, 0.5, 1.0}.
Color over(Color top, Color bottom) {
    const double keep = 1.0 - top.a;
    return {top.r + bottom.r * keep, top.g + bottom.g * keep, top.b + bottom.b * keep, top.a + bottom.a * keep};
}

// A factor above 1 can lift a channel beyond its alpha; toSurface cuts it back to alpha.
Color scaled(Color c, double factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
int pixelsPerPanelPixel = 1;
}  // namespace

void setDensity(int value) { pixelsPerPanelPixel = value; }
int density() { return pixelsPerPanelPixel; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Equal edges would divide by zero; edge0 above edge1 gives a falling ramp instead. The cubic has
// zero slope at both ends: v = 0.25 between 0 and 1 gives 0.0625 * 2.5 = 0.156.
double smoothstep(double edge0, double edge1, double v) {
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// At density 2 the ramp runs from full coverage at -0.25 panel pixels to none at 0.25, with one
// half on the edge itself.
double edgeCoverage(double signedDistance) { return clamp01(0.5 - signedDistance * pixelsPerPanelPixel); }

double hashNoise(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products stay
    // well defined and repeatable.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<double>(h) / 4294967295.0;
}

// floor rather than a plain cast keeps cells even below zero: x = -0.25 falls in cell -1 with
// fraction 0.75. Neighbouring cells share their corner values, so the surface has no jumps.
double valueNoise(double x, double y, int seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = smoothstep(0.0, 1.0, x - fx);
    const double ty = smoothstep(0.0, 1.0, y - fy);
    const double top = hashNoise(ix, iy, seed) * (1 - tx) + hashNoise(ix + 1, iy, seed) * tx;
    const double bottom = hashNoise(ix, iy + 1, seed) * (1 - tx) + hashNoise(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

Picture::Picture(int width, int height) : w(width), h(height), pixels(static_cast<std::size_t>(width) * height) {}

void Picture::fill(const std::function<Color(double x, double y)>& shade, int samples) {
    // samples must be at least 1, as zero makes the weight infinite. With samples 3 and density 2,
    // column 5 is shaded at 2.58, 2.75 and 2.92 panel pixels.
    const double weight = 1.0 / (samples * samples);
    const double scale = pixelsPerPanelPixel;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Color c = shade((x + (sx + 0.5) / samples) / scale, (y + (sy + 0.5) / samples) / scale);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            at(x, y) = {sum.r * weight, sum.g * weight, sum.b * weight, sum.a * weight};
        }
    }
}

namespace {

std::uint32_t toByte(double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0)); }

}  // namespace

cairo_surface_t* Picture::toSurface() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const Color& c = at(x, y);
            // Cairo requires premultiplied channels not to exceed alpha, so each is capped at
            // alpha before rounding.
            const double a = clamp01(c.a);
            row[x] = toByte(a) << 24 | toByte(std::min(c.r, a)) << 16 | toByte(std::min(c.g, a)) << 8 |
                     toByte(std::min(c.b, a));
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

Picture Picture::fromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Picture picture(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.w; ++x) {
            const std::uint32_t p = row[x];
            picture.at(x, y) = {(p >> 16 & 0xff) / 255.0, (p >> 8 & 0xff) / 255.0, (p & 0xff) / 255.0,
                                (p >> 24) / 255.0};
        }
    }
    return picture;
}

void writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    // cairo keeps premultiplied native-endian words; PNG wants straight RGBA bytes.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const unsigned alpha = p >> 24;
            unsigned char* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned premultiplied = p >> (16 - 8 * channel) & 0xff;
                // Dividing by alpha undoes the premultiplication, with alpha / 2 added to round to
                // nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour
                // to recover and must not reach the division.
                out[channel] =
                    alpha == 0 ? 0
                               : static_cast<unsigned char>(std::min(255u, (premultiplied * 255 + alpha / 2) / alpha));
            }
            out[3] = static_cast<unsigned char>(alpha);
        }
    }

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero. Testing
    // info first keeps png_jmpbuf away from a null png, since info is null whenever png is. The
    // FILE closes itself when the exception leaves.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed for " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, &rgba[static_cast<std::size_t>(y) * width * 4]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

}  // namespace artwork
