// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the image slots, the pen position and the wanted redraw rate.
// Images load and draw through the host's canvas.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/TavrinFonts.h"

struct ImageSlot {
    // Whoever stores a handle here also stores the function that releases it.
    BitmapHandlePtr bitmap{nullptr, nullptr};
    double width = 0.0;
    double height = 0.0;
};

class CTavrinGraphics : public CTavrinFonts {
public:
    std::map<std::int32_t, ImageSlot> ImageSlots;
    double PenX = 0.0;
    double PenY = 0.0;
    // Wanted editor redraw rate per second; 0 or less: no timed redraw.
    double GfxRate = 0.0;
    // Something the panel shows changed from outside it (a host parameter
    // change, a restored state): the next idle redraws whatever the rate.
    bool RedrawPending = false;

    // A colour fraction 0..1 as a byte: ToIndex(fraction * 255) clamped to 0..255.
    static std::int32_t ToColorByte(double fraction);

    // Draws a text at the pen, one line per line break, moving the pen.
    void DrawTextLines(const std::string& text);

    // Loads the image slot on its first use.
    void EnsureImage(std::int32_t index);
    void ImageSize(std::int32_t index, double& width, double& height);
    // Draws part of an image into a rectangle, or an error box when it cannot.
    void BlitImage(std::int32_t index, double left, double top, double right, double bottom, double sourceX,
                   double sourceY);

protected:
    CTavrinGraphics() = default;
    ~CTavrinGraphics() = default;
};
