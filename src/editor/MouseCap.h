// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's MouseCap bit set, translated from the kit's button-flag word
// at mouse-down. Buttons and modifier keys get the bits a drawing section
// tests; everything else (double click, further buttons, the command key) is
// dropped.
#pragma once

#include <cstdint>

// left 2 -> 1, right 8 -> 2, Control 32 -> 4, Shift 16 -> 8, Alt 64 -> 16,
// middle 4 -> 64. Bit 32 is never produced.
std::int32_t ToMouseCap(std::int32_t kitButtons);
