// SPDX-License-Identifier: GPL-3.0-or-later
// Font slots of the drawing section: a family by string id and a line height.
#include "runtime/Tavrin.h"

#include <algorithm>
#include <limits>

namespace {

// Truncation toward zero, saturating at the ends of the 32-bit range.
std::int32_t TruncatedPointSize(double size) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        ToBitwiseOperand(size), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CTavrinFonts::SetFontSlot(std::int32_t slot, std::int32_t familyStringId, double height) {
    // The kit's size is 85% of the line height; the line height is recomputed
    // from it so that it matches what the size gives back.
    const double size = height * 0.85;
    TextHeight = size / 0.85;

    FontSlot& fontSlot = FontSlots[slot];
    fontSlot.family = StringAt(familyStringId);
    fontSlot.flags = 0;
    fontSlot.size = size;

    TavrinCanvas* canvas = Canvas();
    if (canvas == nullptr) return;
    const std::int32_t pointSize = TruncatedPointSize(size);
    if (!canvas->SelectFont(fontSlot.family, pointSize, fontSlot.flags)) {
        canvas->SelectFont("verdana", pointSize, fontSlot.flags);
    }
}
