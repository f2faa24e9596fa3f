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

    // What an editor records of a mouse event, whatever window delivered it:
    // the position, the buttons (MouseCap bits, latched at mouse-down and
    // cleared at mouse-up), and a redraw rate of at least 30 a second until
    // the next drawing pass lowers it again.
    void NoteMouseDown(double x, double y, double mouseCap)
    {
        MouseCap = mouseCap;
        NoteMouseMove(x, y);
    }
    void NoteMouseUp(double x, double y)
    {
        MouseCap = 0.0;
        NoteMouseMove(x, y);
    }
    void NoteMouseMove(double x, double y)
    {
        MouseX = x;
        MouseY = y;
        if (GfxRate < MouseRedrawRate)
            GfxRate = MouseRedrawRate;
    }

protected:
    static constexpr double MouseRedrawRate = 30.0;

    CTavrinMouse() = default;
    ~CTavrinMouse() = default;
};
