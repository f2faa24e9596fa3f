// SPDX-License-Identifier: GPL-3.0-or-later
// The look the panel's own pop-ups share (the menu, the text field), so that
// they read as one: their colours, their text size, and the framed box every
// one of them starts drawing with.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CRect.h"

namespace popup {

inline constexpr CColor Background{40, 40, 44, 245};
inline constexpr CColor Border{150, 150, 155, 255};
inline constexpr CColor Text{235, 235, 235, 255};
inline constexpr CColor Title{150, 150, 155, 255};
inline constexpr double FontSize = 12;

// The box filled and framed, and the pop-up's font set for its text.
inline void DrawBox(CDrawContext* context, const CRect& box, CFontDesc* font) {
    context->setDrawMode(kAliasing);
    context->setFillColor(Background);
    context->setFrameColor(Border);
    context->setLineWidth(1);
    context->drawRect(box, kDrawFilledAndStroked);
    context->setFont(font, FontSize, kNormalFace);
}

}  // namespace popup
