// SPDX-License-Identifier: GPL-3.0-or-later
// A key event as the frame hands it to a view: the character it produced, a
// virtual key number for keys without one, and the modifier keys held.
#pragma once

#include <cstdint>

struct CKeyCode {
    std::int32_t character = 0;
    std::uint8_t virt = 0;
    std::uint8_t modifier = 0;
};

// Virtual key numbers of the keys a view may need beyond characters.
enum CVirtualKey : std::uint8_t {
    kVirtualKeyNone = 0,
    kVirtualKeyUp = 1,
    kVirtualKeyDown = 2,
    kVirtualKeyReturn = 3,
    kVirtualKeyEscape = 4,
};

enum CKeyModifier : std::uint8_t {
    kModifierShift = 1 << 0,
    kModifierAlternate = 1 << 1,
    kModifierCommand = 1 << 2,
    kModifierControl = 1 << 3,
};
