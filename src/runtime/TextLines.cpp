// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as fractions and text at the pen, for the drawing section.
#include "runtime/Tavrin.h"

#include <algorithm>

std::int32_t CTavrinGraphics::ToColorByte(double fraction) { return std::clamp(ToIndex(fraction * 255.0), 0, 255); }

void CTavrinGraphics::DrawTextLines(const std::string& text) {
    TavrinCanvas* canvas = Canvas();
    // Without a canvas every width measures 0 and nothing is drawn.
    const auto measure = [canvas](const std::string& line) { return canvas ? canvas->StringWidth(line) : 0.0; };
    std::size_t lineStart = 0;
    for (;;) {
        const std::size_t lineBreak = text.find('\n', lineStart);
        const bool lastLine = lineBreak == std::string::npos;
        const std::string line = text.substr(lineStart, lastLine ? std::string::npos : lineBreak - lineStart);
        // A width the kit cannot measure (no usable font: -1) counts as none,
        // so the pen never moves backwards.
        const double width = std::max(measure(line), 0.0);
        if (canvas) canvas->String(line, PenX, PenY, PenX + width, PenY + TextHeight + 2.0, 0, 0);
        if (lastLine) {
            PenX += width;
            return;
        }
        PenY += TextHeight;
        lineStart = lineBreak + 1;
    }
}
