// SPDX-License-Identifier: GPL-3.0-or-later
// The drag state of one panel knob.
#pragma once

struct PanelKnobDrag {
    // 1 while the knob follows the mouse.
    double dragging = 0;
    // The knob's slider value when the drag began.
    double dragStart = 0;
    // Where the wheel left the knob before quantising, and the value that
    // gave: fine notches smaller than the knob's step add up while the knob
    // still shows that value.
    double wheelRaw = 0;
    double wheelValue = 0;
};
