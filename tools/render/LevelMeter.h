// SPDX-License-Identifier: GPL-3.0-or-later
// Peak and RMS level of everything that passes, over all channels. Samples
// that are not finite (NaN, infinity) are counted apart, so one bad sample
// neither hides nor poisons the levels of the rest.
#pragma once

#include <cstdint>

class LevelMeter {
public:
    void add(double sample);
    double peakDbfs() const;
    double rmsDbfs() const;
    std::int64_t nonFiniteSamples() const { return nonFinite_; }

private:
    double peak_ = 0.0;
    double sumOfSquares_ = 0.0;
    std::int64_t count_ = 0;
    std::int64_t nonFinite_ = 0;
};
