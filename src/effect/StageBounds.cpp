// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/StageBounds.h"

#include <cmath>
#include <limits>

#include "effect/StageShaper.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Rounding near the two-cycle must never make the check fire for an orbit the
// exact recursion keeps; a value that does escape grows past the margin at
// the following stages.
constexpr double kMargin = 1 + 1e-9;

// Root of -2a - drive * StageShape(a) above pi, for drive > 0. The function is
// negative at pi and convex beyond it, so bisection on a bracket found by
// doubling converges to the single root.
double EscapeRadius(double drive) {
    auto excess = [drive](double a) { return -2 * a - drive * StageShape(a); };
    double low = kPi;
    double high = 2 * kPi;
    for (int doubling = 0; doubling < 2048 && !(excess(high) > 0); ++doubling) high *= 2;
    for (int halving = 0; halving < 2048; ++halving) {
        double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) break;
        if (excess(middle) > 0)
            high = middle;
        else
            low = middle;
    }
    return high;
}

}  // namespace

StageBounds StageBoundsFor(double drive) {
    // No drive: every stage passes its input on unchanged, nothing can escape.
    if (drive == 0 || !std::isfinite(drive)) return {std::numeric_limits<double>::infinity(), 0};
    double magnitude = std::fabs(drive);
    double radius = drive > 0 ? EscapeRadius(drive) : kPi;
    return {radius / magnitude * kMargin, kPi / magnitude};
}

double HoldStage(double value, double saturation) {
    if (value > 0) return saturation;
    if (value < 0) return -saturation;
    return 0;
}
