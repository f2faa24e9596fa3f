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
    // Wheel notches (positive away from the user) not yet seen by a drawing
    // pass, and the MouseCap bits of the keys held at the last of them.
    double MouseWheel = 0.0;
    double MouseWheelCap = 0.0;
    // 1 from a double click until a drawing pass has seen it.
    double MouseDoubleClick = 0.0;
    // 1 while the pointer is over the editor, 0 once it left or the editor closed.
    double MouseInside = 0.0;

protected:
    CTavrinMouse() = default;
    ~CTavrinMouse() = default;
};
