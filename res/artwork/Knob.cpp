// SPDX-License-Identifier: GPL-3.0-or-later
// The knob filmstrip: a black knurled skirt under a spun-aluminium cap with
// a black pointer line, over a soft drop shadow. Frame k turns the pointer
// from 135 degrees left of up to 135 degrees right of up in 31 even steps.
#include "Artwork.h"
#include "Lighting.h"
#include "Raster.h"

#include <cmath>
#include <numbers>

namespace artwork {
namespace {

constexpr double kCentre = kKnobFrameSize / 2.0;
constexpr double kSkirtRadius = 23.0;
constexpr double kCapRadius = 16.0;
constexpr double kChamferWidth = 1.4;
constexpr int kKnurlRidges = 44;

double pointerAngle(int frame) {
    const double degrees = -135.0 + frame * 270.0 / (kKnobFrames - 1);
    return degrees * std::numbers::pi / 180.0;
}

Color shadow(double x, double y) {
    const double d = std::hypot(x - (kCentre + 2.2), y - (kCentre + 3.4));
    return withAlpha(grey(0.0), 0.6 * smoothstep(kSkirtRadius + 3.5, kSkirtRadius - 3.0, d));
}

// The skirt slopes outward like a cone; the ridges tilt its normal sideways.
Color skirt(double rho, double phi, double knobAngle) {
    const double slope = 0.45 + 0.5 * (rho - kCapRadius) / (kSkirtRadius - kCapRadius);
    const double ridge = std::sin(kKnurlRidges * (phi - knobAngle));
    const double radial = std::sin(slope);
    const double sideways = 0.55 * ridge * radial;
    const Vec3 normal = normalized({radial * std::cos(phi) - sideways * std::sin(phi),
                                    radial * std::sin(phi) + sideways * std::cos(phi), std::cos(slope)});
    const double level = 0.05 + 0.22 * diffuse(normal) + 0.45 * specular(normal, 24.0);
    return opaque(level * 1.02, level, level * 0.97);
}

// Spun metal shows its highlight along the radius that points at the light.
Color cap(double rho, double phi) {
    const double streak = std::pow(std::fabs(std::cos(phi - kLightAngle)), 5.0);
    const double rings = (hashNoise(static_cast<int>(rho * 3.0), 7, 11) - 0.5) * 0.05;
    const double tilt = -0.06 * (std::cos(phi - kLightAngle)) * rho / kCapRadius;
    const double level = 0.50 + 0.30 * streak + rings - tilt;
    return opaque(level, level * 1.005, level * 1.02);
}

Color chamfer(double phi) {
    const Vec3 normal = normalized({0.8 * std::cos(phi), 0.8 * std::sin(phi), 0.6});
    const double level = 0.18 + 0.65 * diffuse(normal) + 0.3 * specular(normal, 30.0);
    return grey(std::fmin(level, 1.0));
}

// Engraved line: dark groove with a lit lower-right wall.
Color pointer(double x, double y, double knobAngle, Color under) {
    const double dx = std::sin(knobAngle);
    const double dy = -std::cos(knobAngle);
    const double along = (x - kCentre) * dx + (y - kCentre) * dy;
    const double across = (x - kCentre) * -dy + (y - kCentre) * dx;
    if (along < 3.0 || along > kCapRadius - 1.8) return under;
    const double halfWidth = 1.1;
    const double inside = edgeCoverage(std::fabs(across) - halfWidth);
    Color groove = mix(under, grey(0.06), inside);
    // The wall facing the light is the one away from it: pick by the side's normal.
    const double sideNormalX = across > 0 ? -dy : dy;
    const double sideNormalY = across > 0 ? dx : -dx;
    const double lit = std::fmax(0.0, -(sideNormalX * kLight.x + sideNormalY * kLight.y));
    const double rim = edgeCoverage(std::fabs(std::fabs(across) - halfWidth - 0.5) - 0.4);
    return mix(groove, grey(0.95), rim * lit * 0.55);
}

// A painted cream line on the skirt, continuing the pointer outward.
Color skirtMark(double x, double y, double rho, double knobAngle, Color under) {
    if (rho < kCapRadius + 0.8 || rho > kSkirtRadius - 1.2) return under;
    const double across = (x - kCentre) * std::cos(knobAngle) + (y - kCentre) * std::sin(knobAngle);
    const double along = (x - kCentre) * std::sin(knobAngle) - (y - kCentre) * std::cos(knobAngle);
    if (along <= 0.0) return under;
    return mix(under, opaque(0.93, 0.90, 0.82), edgeCoverage(std::fabs(across) - 0.9));
}

Color knobPixel(double x, double y, double knobAngle) {
    const double rho = std::hypot(x - kCentre, y - kCentre);
    const double phi = std::atan2(y - kCentre, x - kCentre);
    Color result = shadow(x, y);
    const double skirtCover = edgeCoverage(rho - kSkirtRadius);
    if (skirtCover <= 0.0) return result;
    Color surface = skirt(rho, phi, knobAngle);
    surface = skirtMark(x, y, rho, knobAngle, surface);
    if (rho < kCapRadius) {
        surface = mix(surface, chamfer(phi), edgeCoverage(rho - kCapRadius));
        const double capCover = edgeCoverage(rho - (kCapRadius - kChamferWidth));
        surface = mix(surface, pointer(x, y, knobAngle, cap(rho, phi)), capCover);
    }
    // A dark rim where the skirt meets the panel.
    surface = scaled(surface, 1.0 - 0.5 * smoothstep(kSkirtRadius - 1.5, kSkirtRadius, rho));
    return over(withAlpha({surface.r, surface.g, surface.b, 1.0}, skirtCover), result);
}

}  // namespace

cairo_surface_t* drawKnobs() {
    Picture strip(kKnobFrameSize * density(), kKnobFrameSize * kKnobFrames * density());
    strip.fill(
        [](double x, double y) {
            const int frame = static_cast<int>(y / kKnobFrameSize);
            return knobPixel(x, y - frame * kKnobFrameSize, pointerAngle(frame));
        },
        4);
    return strip.toSurface();
}

}  // namespace artwork
