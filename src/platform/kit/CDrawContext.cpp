// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CDrawContext.h"

#include "platform/kit/CFontDesc.h"

// Holds one reference to the selected font, lets the backend measure only with a usable font, and
// works out arc sweeps.
CDrawContext::~CDrawContext() {
    if (font) font->forget();
}

void CDrawContext::setFont(CFontDesc* newFont, double size, std::int32_t style) {
    // Remembered before the old one is forgotten: selecting the current font again could otherwise
    // drop its last reference.
    if (newFont) newFont->remember();
    if (font) font->forget();
    font = newFont;
    fontSize = size;
    fontStyle = style;
}

double CDrawContext::getStringWidth(std::string_view utf8) {
    if (!isUsableFont(font, fontSize)) return -1.0;
    return measureStringWidth(*font, fontSize, fontStyle, utf8);
}

double CDrawContext::getFontLineHeight() {
    if (!isUsableFont(font, fontSize)) return -1.0;
    return measureLineHeight(*font, fontSize, fontStyle);
}

float CDrawContext::arcSweep(float startAngle, float endAngle) {
    // An end before the start lies past three o'clock: 350 to 10 becomes 350 to 370, a sweep of
    // 20.
    if (startAngle > endAngle) endAngle += 360.0f;
    const float sweep = endAngle - startAngle;
    return sweep < 0.0f ? -sweep : sweep;
}
