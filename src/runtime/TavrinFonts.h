// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the font slots of the drawing section; a font is selected on
// the host's canvas.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/TavrinFiles.h"

struct FontSlot {
    std::string family;
    double size = 0.0;       // point size handed to the kit, before truncation
    std::int32_t flags = 0;  // style bits handed to the kit
};

class CTavrinFonts : public CTavrinFiles {
public:
    std::map<std::int32_t, FontSlot> FontSlots;
    // Line height in pixels of the current font slot.
    double TextHeight = 0.0;

    // Fills a font slot with the family registered under a string id and the
    // given height, and makes it the current font.
    void SetFontSlot(std::int32_t slot, std::int32_t familyStringId, double height);

protected:
    CTavrinFonts() = default;
    ~CTavrinFonts() = default;
};
