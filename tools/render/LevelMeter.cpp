// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelMeter.h"

#include <cmath>
#include <limits>

namespace {

// Keeps only a running peak, a sum of squares and a count, from which the levels are worked out on
// request; silence, or no finite sample at all, reads as minus infinity.
double toDbfs(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

}  // namespace

void LevelMeter::add(double sample) {
    if (!std::isfinite(sample)) {
        ++nonFinite_;
        return;
    }
    const double magnitude = std::abs(sample);
    if (magnitude > peak_) peak_ = magnitude;
    sumOfSquares_ += sample * sample;
    ++count_;
}

double LevelMeter::peakDbfs() const { return toDbfs(peak_); }

double LevelMeter::rmsDbfs() const { return count_ > 0 ? toDbfs(std::sqrt(sumOfSquares_ / count_)) : toDbfs(0.0); }
