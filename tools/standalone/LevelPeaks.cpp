// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelPeaks.h"

#include <algorithm>
#include <cmath>

namespace {

float PeakOf(const float* samples, std::uint32_t frames) {
    float peak = 0;
    // A sample that is not a number shows as full scale and more, not as silence.
    for (std::uint32_t i = 0; i < frames; ++i)
        peak = std::max(peak, std::isnan(samples[i]) ? 2.0f : std::abs(samples[i]));
    return peak;
}

}  // namespace

void LevelPeaks::Raise(std::atomic<float>& peak, float value) {
    float held = peak.load(std::memory_order_relaxed);
    // Only the window lowers it (to zero), so this ends within a retry or two.
    while (value > held && !peak.compare_exchange_weak(held, value, std::memory_order_relaxed)) {
    }
}

void LevelPeaks::Note(const float* in, const float* left, const float* right, std::uint32_t frames) {
    Raise(input, PeakOf(in, frames));
    Raise(output, std::max(PeakOf(left, frames), PeakOf(right, frames)));
}

LevelPeaks::Taken LevelPeaks::Take() {
    return {input.exchange(0, std::memory_order_relaxed), output.exchange(0, std::memory_order_relaxed)};
}
