// SPDX-License-Identifier: GPL-3.0-or-later
// A small fixed-seed noise generator (xorshift32) for synthesised test and
// demo signals: they must not depend on the standard library's
// distributions, which differ between implementations.
#pragma once

#include <cstdint>

class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed) {}

    // The next value, evenly spread over -1 .. 1.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};
