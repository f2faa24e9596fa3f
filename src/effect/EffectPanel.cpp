// The drawing section: the amplifier panel. Every pass paints the skin, eight
// knobs, the standby switch and the label, and in the same pass turns the
// mouse state into control changes. There is no widget behind the controls:
// hit tests, dragging, quantisation and the choice of filmstrip frame happen
// here, pass by pass. A change goes straight into the slider values and the
// coefficients are derived again at once, so the sound follows; the host
// reads the new value at its next parameter request.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "effect/TTavrinEffect.h"

namespace {

constexpr int CourierNewString = 10000;
constexpr int ArialString = 10001;
constexpr int LabelString = 10002;

constexpr double LeftButtonBit = 1;
constexpr double RightButtonBit = 2;
// Left button with Shift and no other key, as latched at mouse-down.
constexpr double ShiftLeftCap = 9;

// Mouse travel (right plus up, in pixels) that sweeps a knob's whole range.
constexpr double RangePixels = 250;
constexpr double FineRangePixels = 1500;

constexpr int AntialiasedMode = 3;

// The frame of a filmstrip of width x height pictures that shows a position
// 0..1: the last frame only at 1. A picture that failed to load has no width
// and shows frame 0; a position outside 0..1 or not a number (a slider value
// restored from elsewhere) is kept to the frames the strip has.
double FilmstripFrame(double width, double height, double position) {
    if (width == 0) return 0;
    const double lastFrame = height / width - 1;
    const double frame = std::trunc(lastFrame * position);
    if (!(frame > 0)) return 0;
    return std::min(frame, std::trunc(lastFrame));
}

}  // namespace

void TTavrinEffect::DoGfx() {
    passMouseCap = MouseCap;
    passMouseX = MouseX;
    passMouseY = MouseY;

    // The font of any error box the panel draws.
    SetFontSlot(0, CourierNewString, 13);

    PenX = 0;
    PenY = 0;
    double width = 0;
    double height = 0;
    ImageSize(PanelSkinImage, width, height);
    BlitImage(PanelSkinImage, PenX, PenY, PenX + width, PenY + height, 0, 0);

    PanelMouseEdges();
    for (std::size_t i = 0; i < PanelKnobs.size(); ++i)
        PanelKnob(PanelKnobs[i], knobDrags[i], SliderValues[static_cast<std::size_t>(PanelKnobs[i].slider)]);
    PanelSwitch();

    PanelLabel();
    // An idle panel is redrawn once a second; mouse events raise the rate.
    GfxRate = 1;
}

// Button edges come from comparing this pass with the previous one, not from
// the events: a press and release that both fall between two passes are not
// seen.
void TTavrinEffect::PanelMouseEdges() {
    const double left = ScriptAnd(passMouseCap, LeftButtonBit);
    const double right = ScriptAnd(passMouseCap, RightButtonBit);
    clickLeft = ScriptTrue(left) && !ScriptTrue(heldLeft) ? 1 : 0;
    clickRight = ScriptTrue(right) && !ScriptTrue(heldRight) ? 1 : 0;
    heldLeft = left;
    heldRight = right;
    if (ScriptTrue(clickLeft)) {
        downX = passMouseX;
        downY = passMouseY;
    }
}

void TTavrinEffect::PanelKnob(const PanelKnobLayout& knob, PanelKnobDrag& drag, double& value) {
    if (knob.area.Contains(passMouseX, passMouseY)) {
        // One click captures at most one control.
        if (!ScriptTrue(dragLock) && ScriptTrue(clickLeft)) {
            drag.dragging = 1;
            dragLock = 1;
            drag.dragStart = value;
        }
        // A right click resets the knob under the mouse, even during another drag.
        if (ScriptTrue(clickRight)) {
            value = knob.defaultValue;
            UpdateCoefficients();
        }
    }
    // The drag ends in the first pass that sees the left button up, wherever
    // the mouse is.
    if (ScriptTrue(drag.dragging)) {
        dragLock = heldLeft;
        drag.dragging = heldLeft;
    }

    // Shows the value from before this pass's drag step; a change shows next pass.
    PanelFrame(PanelKnobImage, (value - knob.min) / (knob.max - knob.min), knob.area);
    if (!ScriptTrue(drag.dragging)) return;

    // The value follows the whole travel since the click: right and up raise it.
    const double pixels = ScriptEqual(passMouseCap, ShiftLeftCap) ? FineRangePixels : RangePixels;
    double raw = drag.dragStart + ((passMouseX - downX) + (downY - passMouseY)) * (knob.max - knob.min) / pixels;
    raw = ScriptMax(ScriptMin(raw, knob.max), knob.min);
    // Nearest multiple of the step, ties upward, negative values too.
    const double quantised = std::floor((raw + knob.step / 2) / knob.step) * knob.step;
    if (ScriptNotEqual(quantised, value)) {
        value = quantised;
        UpdateCoefficients();
    }
}

void TTavrinEffect::PanelSwitch() {
    double& value = SliderValues[PanelSwitchSlider];
    if (PanelSwitchArea.Contains(passMouseX, passMouseY)) {
        if (!ScriptTrue(dragLock) && ScriptTrue(clickLeft)) {
            switchDragging = 1;
            dragLock = 1;
        }
        if (ScriptTrue(clickRight)) {
            value = PanelSwitchDefault;
            UpdateCoefficients();
        }
    }
    if (ScriptTrue(switchDragging)) {
        dragLock = heldLeft;
        switchDragging = heldLeft;
    }

    PanelFrame(PanelSwitchImage, value, PanelSwitchArea);
    // Only the pass of the capturing click toggles; holding or dragging does not.
    if (ScriptTrue(switchDragging) && ScriptTrue(clickLeft)) {
        value = ScriptEqual(value, 0) ? 1 : 0;
        UpdateCoefficients();
    }
}

void TTavrinEffect::PanelFrame(double image, double position, const PanelArea& area) {
    const std::int32_t index = ToIndex(image);
    double width = 0;
    double height = 0;
    ImageSize(index, width, height);
    // Frames are square: the width also serves as the frame's height.
    PenX = area.x1 + (area.x2 - area.x1 - width) / 2;
    PenY = area.y1 + (area.y2 - area.y1 - width) / 2;
    const double frame = FilmstripFrame(width, height, position);
    BlitImage(index, PenX, PenY, PenX + width, PenY + width, 0, frame * width);
}

void TTavrinEffect::PanelLabel() {
    PenX = 5;
    PenY = 256;
    const double red = 1;
    const double green = 1;
    const double blue = 1;
    const double alpha = 1;
    SetFontSlot(1, ArialString, 16);
    if (TavrinCanvas* canvas = Canvas()) {
        canvas->SetFontColor(ToColorByte(red), ToColorByte(green), ToColorByte(blue), ToColorByte(alpha));
        canvas->SetMode(AntialiasedMode);
    }
    DrawTextLines(StringAt(LabelString));
}
