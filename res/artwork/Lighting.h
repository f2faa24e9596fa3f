// SPDX-License-Identifier: GPL-3.0-or-later
// The one light of the whole panel: from the top left, somewhat in front.
#pragma once

#include <cmath>

namespace artwork {

struct Vec3 {
    double x, y, z;  // x right, y down, z toward the viewer
};

inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vec3 normalized(Vec3 v) {
    const double length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

inline const Vec3 kLight = normalized({-1.0, -1.0, 1.5});
inline const Vec3 kHalfway = normalized({kLight.x, kLight.y, kLight.z + 1.0});

// Direction of the light within the picture plane, as an angle for atan2 results.
inline const double kLightAngle = std::atan2(-1.0, -1.0);

inline double diffuse(Vec3 normal) { return std::fmax(0.0, dot(normal, kLight)); }

inline double specular(Vec3 normal, double shininess) {
    return std::pow(std::fmax(0.0, dot(normal, kHalfway)), shininess);
}

// Chrome: a mirror of a bright sky over a dark horizon and a grey floor,
// with a soft window of light where the lamp is.
inline double chrome(Vec3 normal) {
    const Vec3 reflected = {2.0 * normal.z * normal.x, 2.0 * normal.z * normal.y, 2.0 * normal.z * normal.z - 1.0};
    const double up = -reflected.y;
    const double sky = 0.72 + 0.2 * up;
    const double floor = 0.40 + 0.15 * up;
    const double horizon = 0.14;
    const double level = up > 0.0 ? horizon + (sky - horizon) * std::fmin(1.0, up * 3.5)
                                  : horizon + (floor - horizon) * std::fmin(1.0, -up * 2.0);
    const double lamp = std::pow(std::fmax(0.0, dot(reflected, kLight)), 6.0);
    return std::fmin(1.0, level * (0.75 + 0.25 * reflected.z) + 0.6 * lamp);
}

}  // namespace artwork
