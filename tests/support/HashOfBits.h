// SPDX-License-Identifier: GPL-3.0-or-later
// A rendering stored as one number: FNV-1a over the output's float bits.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline std::uint64_t HashOfBits(const std::vector<float>& samples) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const float sample : samples) {
        std::uint32_t bits;
        std::memcpy(&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}
