// SPDX-License-Identifier: GPL-3.0-or-later
// The switch filmstrip: a chrome bat-handle toggle through a hex nut on a
// washer. Frame 0 has the lever up, frame 1 down.
#include "Artwork.h"
#include "Lighting.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork {
namespace {

constexpr double kPivot = kSwitchFrameSize / 2.0;
constexpr double kWasherRadius = 16.0;
constexpr double kNutApothem = 11.0;
constexpr double kNutTopRadius = 9.2;
constexpr double kBushingRadius = 5.0;
constexpr double kLeverLength = 14.5;
constexpr double kLeverBaseRadius = 1.8;
constexpr double kLeverTipRadius = 2.8;
constexpr double kBallRadius = 3.6;

// The face of a hexagon (flats at top and bottom) nearest to a direction.
double nearestFaceAngle(double dx, double dy) {
    const double sector = std::numbers::pi / 3.0;
    const double offset = std::numbers::pi / 2.0;
    return std::round((std::atan2(dy, dx) - offset) / sector) * sector + offset;
}

double hexagonDistance(double dx, double dy, double apothem) {
    const double face = nearestFaceAngle(dx, dy);
    return dx * std::cos(face) + dy * std::sin(face) - apothem;
}

Color shadowOf(double dx, double dy, double leverSign) {
    const double washer = smoothstep(kWasherRadius + 3.0, kWasherRadius - 2.0, std::hypot(dx - 2.2, dy - 3.0));
    // The lever stands off the panel, so its shadow is cast further away.
    const double lx = dx - 3.5;
    const double ly = dy - 4.5;
    const double t = std::clamp(ly * leverSign / kLeverLength, 0.0, 1.0);
    const double lever =
        smoothstep(kLeverTipRadius + 3.0, kLeverTipRadius - 1.0, std::hypot(lx, ly - leverSign * t * kLeverLength));
    return withAlpha(grey(0.0), 0.55 * std::max(washer, 0.75 * lever));
}

Color washer(double rho, double phi) {
    const double slope = 0.6 * smoothstep(kWasherRadius - 2.0, kWasherRadius, rho);
    const Vec3 normal = normalized({std::sin(slope) * std::cos(phi), std::sin(slope) * std::sin(phi), std::cos(slope)});
    const double streak = std::pow(std::fabs(std::cos(phi - kLightAngle)), 6.0);
    const double level = 0.30 + 0.2 * streak + 0.3 * diffuse(normal) + 0.3 * specular(normal, 40.0);
    return grey(std::clamp(level, 0.0, 1.0));
}

// A flat round top; outside it the chamfered corners, each facing its side.
Color nut(double dx, double dy, double rho) {
    if (rho < kNutTopRadius) {
        const double level = 0.62 - 0.10 * (dx + dy) / kNutTopRadius;
        return grey(level);
    }
    const double face = nearestFaceAngle(dx, dy);
    const Vec3 normal = normalized({0.8 * std::cos(face), 0.8 * std::sin(face), 0.6});
    const double level = 0.10 + 0.8 * diffuse(normal) + 0.3 * specular(normal, 30.0);
    const double edge = edgeCoverage(kNutTopRadius + 0.6 - rho);  // dark seam at the top's rim
    return grey(std::clamp(level, 0.0, 1.0) * (1.0 - 0.4 * edge));
}

Color sphereChrome(double dx, double dy, double radius) {
    const double ux = dx / radius;
    const double uy = dy / radius;
    const double z = std::sqrt(std::max(0.0, 1.0 - ux * ux - uy * uy));
    return grey(chrome({ux, uy, z}));
}

// The lever runs along the vertical axis from the pivot; leverSign -1 points
// up. It leans toward the viewer, so its round side faces slightly along it.
Color lever(double dx, double dy, double leverSign) {
    const double along = dy * leverSign;
    const double t = std::clamp(along / kLeverLength, 0.0, 1.0);
    const double radius = kLeverBaseRadius + (kLeverTipRadius - kLeverBaseRadius) * t;
    Color result;
    if (along > -1.0 && along < kLeverLength) {
        const double cover = edgeCoverage(std::fabs(dx) - radius);
        const double u = std::clamp(dx / radius, -0.99, 0.99);
        const double lean = 0.2 * leverSign;
        const Vec3 normal = normalized({u, -lean * std::sqrt(1.0 - u * u), std::sqrt(1.0 - u * u)});
        result = withAlpha(grey(chrome(normal)), cover);
    }
    const double ballY = dy - leverSign * kLeverLength;
    const double ballCover = edgeCoverage(std::hypot(dx, ballY) - kBallRadius);
    return mix(result, sphereChrome(dx, ballY, kBallRadius), ballCover);
}

Color switchPixel(double x, double y, double leverSign) {
    const double dx = x - kPivot;
    const double dy = y - kPivot;
    const double rho = std::hypot(dx, dy);
    Color result = shadowOf(dx, dy, leverSign);
    result = over(withAlpha(washer(rho, std::atan2(dy, dx)), edgeCoverage(rho - kWasherRadius)), result);
    result = over(withAlpha(nut(dx, dy, rho), edgeCoverage(hexagonDistance(dx, dy, kNutApothem))), result);
    result = over(withAlpha(sphereChrome(dx, dy, kBushingRadius), edgeCoverage(rho - kBushingRadius)), result);
    return over(lever(dx, dy, leverSign), result);
}

}  // namespace

cairo_surface_t* drawSwitch() {
    Picture strip(kSwitchFrameSize * density(), kSwitchFrameSize * 2 * density());
    strip.fill(
        [](double x, double y) {
            const bool down = y >= kSwitchFrameSize;
            return switchPixel(x, down ? y - kSwitchFrameSize : y, down ? 1.0 : -1.0);
        },
        4);
    return strip.toSurface();
}

}  // namespace artwork
