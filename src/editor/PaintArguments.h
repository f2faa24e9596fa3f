// SPDX-License-Identifier: GPL-3.0-or-later
// How the drawing primitives turn their arguments into the kit's terms.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CDrawContext.h"

#include <cstdint>
#include <optional>

class PaintSurface;

// The draw context of the pass in progress; null without a surface or
// outside a pass.
CDrawContext* ActiveDrawContext(PaintSurface* surface);

// Only the low eight bits of each component count.
inline CColor ColorFromComponents(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    return CColor{static_cast<std::uint8_t>(red & 0xFF), static_cast<std::uint8_t>(green & 0xFF),
                  static_cast<std::uint8_t>(blue & 0xFF), static_cast<std::uint8_t>(alpha & 0xFF)};
}

// 0 outlined, 1 filled, 2 both; any other value names no style.
inline std::optional<CDrawStyle> DrawStyleFromScript(std::int32_t style) {
    switch (style) {
    case 0:
        return kDrawStroked;
    case 1:
        return kDrawFilled;
    case 2:
        return kDrawFilledAndStroked;
    default:
        return std::nullopt;
    }
}
