// SPDX-License-Identifier: GPL-3.0-or-later
// The waveshaper of one gain stage: a parabolic approximation of sin(a),
// exact in shape for |a| up to pi, with a little extra curvature. A stage adds
// it to its input: v = v + StageShape(v * drive).
//
// Written once for a plain double and for GCC vectors of doubles alike, so
// that the per-frame path and every vector width of the block path evaluate
// the very same operations in the same order, lane by lane.
#pragma once

#include <cmath>
#include <cstdint>

inline double Magnitude(double x) { return std::fabs(x); }

#pragma GCC diagnostic push
// Vector arguments never cross a call: these are always inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

// Clearing the sign bit is exactly what fabs does, lane by lane.
template <class Lanes>
[[gnu::always_inline]] inline Lanes Magnitude(Lanes x) {
    using Bits = decltype(x < x);
    // Every bit but the sign bit of an IEEE double.
    constexpr std::int64_t kAllButSign = 0x7fffffffffffffff;
    return reinterpret_cast<Lanes>(reinterpret_cast<Bits>(x) & kAllButSign);
}

template <class T>
[[gnu::always_inline]] inline T StageShape(T a) {
    // 4 / pi and 4 / pi^2: the parabola 4/pi a - 4/pi^2 a|a| through sin's
    // zeros at 0 and +-pi and its peaks at +-pi/2. Written to these digits,
    // which stay: they decide the output to the last bit.
    T p = a * (1.2732395447 - Magnitude(a) * 0.4052847345);
    // Blending in 0.225 of p|p| - p pulls the parabola toward the sine curve.
    return p + (Magnitude(p) * p - p) * 0.225;
}

#pragma GCC diagnostic pop
