// SPDX-License-Identifier: GPL-3.0-or-later
// Deterministic test inputs built from additions and multiplications only, so
// that every platform produces the same bits.
#pragma once

#include <cstdint>
#include <vector>

// Three partials from a rotation recurrence plus a little noise, peaking near
// the given amplitude.
inline std::vector<float> PluckedSignal(size_t frames, double amplitude, std::uint32_t seed = 1) {
    // cos/sin of 2*pi*f/44100 for f = 110, 277, 1245 Hz, as literals.
    const double cosines[3] = {0.99987551341, 0.99921108011, 0.98431415453};
    const double sines[3] = {0.01577837078, 0.03971400802, 0.17642082346};
    const double weights[3] = {0.55, 0.3, 0.1};
    double re[3] = {1, 1, 1}, im[3] = {0, 0, 0};
    double envelope = 1;
    std::uint32_t state = seed;
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            double nextRe = re[k] * cosines[k] - im[k] * sines[k];
            im[k] = re[k] * sines[k] + im[k] * cosines[k];
            re[k] = nextRe;
            sum += weights[k] * im[k];
        }
        state = state * 1664525u + 1013904223u;
        double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.05;
        envelope = i % 4096 == 0 ? 1 : envelope * 0.9995;
        out[i] = static_cast<float>(amplitude * (envelope * sum + noise));
    }
    return out;
}

inline std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }
