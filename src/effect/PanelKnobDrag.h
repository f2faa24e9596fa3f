// The drag state of one panel knob.
#pragma once

struct PanelKnobDrag {
    // 1 while the knob follows the mouse.
    double dragging = 0;
    // The knob's slider value when the drag began.
    double dragStart = 0;
};
