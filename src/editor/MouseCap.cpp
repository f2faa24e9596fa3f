// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MouseCap.h"

#include <array>

namespace {

struct FlagToBit {
    std::int32_t kitFlag;
    std::int32_t mouseCapBit;
};

// Kit flag values as the frame reports them (left 2, middle 4, right 8,
// Shift 16, Control 32, Alt 64).
constexpr std::array<FlagToBit, 6> kTranslation{{
    {2, 1},
    {8, 2},
    {32, 4},
    {16, 8},
    {64, 16},
    {4, 64},
}};

}  // namespace

std::int32_t ToMouseCap(std::int32_t kitButtons) {
    std::int32_t bits = 0;
    for (const FlagToBit& entry : kTranslation) {
        if ((kitButtons & entry.kitFlag) != 0) {
            bits |= entry.mouseCapBit;
        }
    }
    return bits;
}
