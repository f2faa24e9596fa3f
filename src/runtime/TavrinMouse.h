// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the mouse state the editor records for the drawing section.
#pragma once

#include "runtime/TavrinGraphics.h"

class CTavrinMouse : public CTavrinGraphics {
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
    // The buttons of the last press and where it went down, until a drawing
    // pass has seen it (0 then): a press and release that both fall between
    // two passes still reach the panel as a click.
    double MousePressCap = 0.0;
    double MousePressX = 0.0;
    double MousePressY = 0.0;
    // 1 from a mouse-up until a drawing pass has shown the button up: a
    // press that follows before then is a new click, whose pass must come
    // after one that shows the release.
    double MouseReleaseUnseen = 0.0;

    // What an editor records of a mouse event, whatever window delivered it:
    // the position, the buttons (MouseCap bits, latched at mouse-down and
    // cleared at mouse-up), and a redraw rate of at least 30 a second until
    // the next drawing pass lowers it again.
    void NoteMouseDown(double x, double y, double mouseCap) {
        MouseCap = mouseCap;
        MousePressCap = mouseCap;
        MousePressX = x;
        MousePressY = y;
        NoteMouseMove(x, y);
    }
    void NoteMouseUp(double x, double y) {
        MouseCap = 0.0;
        MouseReleaseUnseen = 1.0;
        NoteMouseMove(x, y);
    }
    void NoteMouseMove(double x, double y) {
        MouseX = x;
        MouseY = y;
        MouseInside = 1.0;
        RaiseRedrawRate();
    }
    // Notches add up until a drawing pass turns them into a change.
    void NoteMouseWheel(double x, double y, double notches, double mouseCap) {
        MouseWheel += notches;
        MouseWheelCap = mouseCap;
        NoteMouseMove(x, y);
    }
    // The pass that follows takes the readout away.
    void NoteMouseExit() {
        MouseInside = 0.0;
        RaiseRedrawRate();
    }

protected:
    static constexpr double MouseRedrawRate = 30.0;

    void RaiseRedrawRate() {
        if (GfxRate < MouseRedrawRate) GfxRate = MouseRedrawRate;
    }

    CTavrinMouse() = default;
    ~CTavrinMouse() = default;
};
