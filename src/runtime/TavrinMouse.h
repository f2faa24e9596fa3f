// Layer holding the mouse state the editor records for the drawing section.
#pragma once

#include "runtime/TavrinGraphics.h"

class CTavrinMouse : public CTavrinGraphics
{
public:
    // Buttons and modifier keys latched at the last mouse-down; 0 after a mouse-up.
    double MouseCap = 0.0;
    double MouseX = 0.0;
    double MouseY = 0.0;

protected:
    CTavrinMouse() = default;
    ~CTavrinMouse() = default;
};
