// The waveshaper of one gain stage: a parabolic approximation of sin(a),
// exact in shape for |a| up to pi, with a little extra curvature. A stage adds
// it to its input: v = v + StageShape(v * drive).
#pragma once

#include <cmath>

// 1.2732395447 is 4/pi and 0.4052847345 is 4/pi^2 (the parabola through 0,
// pi/2 and pi); 0.225 weighs the correction that brings it closer to sin.
// Written to these digits, which stay: they decide the output to the last bit.
inline double StageShape(double a) {
    double p = a * (1.2732395447 - std::fabs(a) * 0.4052847345);
    return p + (std::fabs(p) * p - p) * 0.225;
}
