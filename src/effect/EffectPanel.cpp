// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing section: the amplifier panel. Every pass paints the skin, eight
// knobs, the standby switch and the label, and in the same pass turns the
// mouse state into control changes. There is no widget behind the controls:
// hit tests, dragging, quantisation and the choice of filmstrip frame happen
// here, pass by pass. A change goes straight into the slider values and the
// coefficients are derived again at once, so the sound follows. Each change
// is also noted as an edit gesture for the host (grab, new values, release),
// which the editor reports once the pass is over.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "effect/TTavrinEffect.h"

namespace {

constexpr int CourierNewString = 10000;
constexpr int ArialString = 10001;
constexpr int LabelString = 10002;

constexpr double LeftButtonBit = 1;
constexpr double RightButtonBit = 2;
constexpr double ShiftBit = 8;
// Left button with Shift and no other key, as latched at mouse-down.
constexpr double ShiftLeftCap = 9;

// Mouse travel (right plus up, in pixels) that sweeps a knob's whole range.
constexpr double RangePixels = 250;
constexpr double FineRangePixels = 1500;
// Wheel notches that sweep a continuous knob's whole range, and with Shift.
constexpr double RangeNotches = 50;
constexpr double FineRangeNotches = 500;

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

// The nearest multiple of step, ties upward, for negative values too.
double Quantise(double raw, double step) { return std::floor((raw + step / 2) / step) * step; }

// As many decimals as the knob's step has, a sign where the range has both,
// and the unit: "+3.5 dB", "7", "0.45".
std::string ReadoutValueText(const PanelKnobLayout& knob, double value, const std::string& unit) {
    const int decimals = knob.step >= 1 ? 0 : knob.step >= 0.1 ? 1 : 2;
    char text[32];
    std::snprintf(text, sizeof text, knob.min < 0 ? "%+.*f" : "%.*f", decimals, value);
    return unit.empty() ? std::string(text) : std::string(text) + " " + unit;
}

}  // namespace

void TTavrinEffect::DoGfx() {
    passMouseCap = MouseCap;
    passMouseX = MouseX;
    passMouseY = MouseY;
    passMouseInside = MouseInside;
    // A new press while the last pass still showed a button held (a second
    // quick click before the first one's release was seen): this pass shows
    // the button up, and the press waits for the next one, soon, so that it
    // makes an edge of its own.
    const bool pressWaits =
        MousePressCap != 0 && ScriptTrue(MouseReleaseUnseen) && (ScriptTrue(heldLeft) || ScriptTrue(heldRight));
    // A press this pass has not seen yet is seen as held where it went down,
    // even when the button is up again: the next pass, soon, sees the release.
    const bool releaseUnseen = pressWaits || (MousePressCap != 0 && MouseCap != MousePressCap);
    if (pressWaits) {
        passMouseCap = 0;
    } else if (MousePressCap != 0) {
        passMouseCap = MousePressCap;
        passMouseX = MousePressX;
        passMouseY = MousePressY;
        MousePressCap = 0;
    }
    MouseReleaseUnseen = releaseUnseen && !pressWaits ? 1 : 0;
    // Wheel turns and a double click are used up by the pass that sees them
    // (the double click with its press).
    passWheel = MouseWheel;
    passWheelCap = MouseWheelCap;
    MouseWheel = 0;
    passDoubleClick = pressWaits ? 0 : MouseDoubleClick;
    if (!pressWaits) MouseDoubleClick = 0;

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
    PanelReadout();
    // An idle panel is redrawn once a second; mouse events raise the rate.
    GfxRate = 1;
    if (releaseUnseen) RaiseRedrawRate();
}

// Button edges come from comparing this pass with the previous one; a press
// released before its pass is latched (DoGfx), so that it is seen all the same.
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
            PanelGrab(knob.slider);
        }
        // A right click resets the knob under the mouse, even during another drag.
        if (ScriptTrue(clickRight)) {
            const double before = value;
            value = knob.defaultValue;
            UpdateCoefficients();
            if (ScriptNotEqual(value, before)) PanelEdited(knob.slider);
        }
        // So does a double click; a drag it starts goes on from the default.
        if (ScriptTrue(passDoubleClick)) {
            if (ScriptNotEqual(value, knob.defaultValue)) {
                value = knob.defaultValue;
                UpdateCoefficients();
                PanelEdited(knob.slider);
            }
            if (ScriptTrue(drag.dragging)) drag.dragStart = value;
        }
        if (passWheel != 0) PanelWheel(knob, drag, value);
    }
    // The drag ends in the first pass that sees the left button up, wherever
    // the mouse is.
    if (ScriptTrue(drag.dragging)) {
        dragLock = heldLeft;
        drag.dragging = heldLeft;
    }
    // A drag the host was told had ended (the editor closed in the middle of
    // it) opens a new gesture if it goes on.
    if (ScriptTrue(drag.dragging))
        PanelGrab(knob.slider);
    else
        PanelRelease(knob.slider);

    // Shows the value from before this pass's drag step; a change shows next pass.
    PanelFrame(PanelKnobImage, (value - knob.min) / (knob.max - knob.min), knob.area);
    if (!ScriptTrue(drag.dragging)) return;

    // The value follows the whole travel since the click: right and up raise it.
    const double pixels = ScriptEqual(passMouseCap, ShiftLeftCap) ? FineRangePixels : RangePixels;
    double raw = drag.dragStart + ((passMouseX - downX) + (downY - passMouseY)) * (knob.max - knob.min) / pixels;
    raw = ScriptMax(ScriptMin(raw, knob.max), knob.min);
    const double quantised = Quantise(raw, knob.step);
    if (ScriptNotEqual(quantised, value)) {
        value = quantised;
        UpdateCoefficients();
        PanelEdited(knob.slider);
    }
}

// A stepped knob (Stages) moves one step per notch; a continuous one a 50th
// of its range, a 500th with Shift. Notches finer than the knob's step add up.
void TTavrinEffect::PanelWheel(const PanelKnobLayout& knob, PanelKnobDrag& drag, double& value) {
    const bool stepped = SliderSteppingOf(ParameterOfSlider(knob.slider)).kind == SliderStepping::Steps;
    const bool fine = ScriptTrue(ScriptAnd(passWheelCap, ShiftBit));
    const double notch = stepped ? knob.step : (knob.max - knob.min) / (fine ? FineRangeNotches : RangeNotches);
    const double start = ScriptEqual(value, drag.wheelValue) ? drag.wheelRaw : value;
    const double raw = ScriptMax(ScriptMin(start + passWheel * notch, knob.max), knob.min);
    const double quantised = Quantise(raw, knob.step);
    drag.wheelRaw = raw;
    drag.wheelValue = quantised;
    if (ScriptNotEqual(quantised, value)) {
        value = quantised;
        UpdateCoefficients();
        PanelEdited(knob.slider);
    }
}

void TTavrinEffect::PanelSwitch() {
    double& value = SliderValues[PanelSwitchSlider];
    if (PanelSwitchArea.Contains(passMouseX, passMouseY)) {
        if (!ScriptTrue(dragLock) && ScriptTrue(clickLeft)) {
            switchDragging = 1;
            dragLock = 1;
            PanelGrab(PanelSwitchSlider);
        }
        if (ScriptTrue(clickRight)) {
            const double before = value;
            value = PanelSwitchDefault;
            UpdateCoefficients();
            if (ScriptNotEqual(value, before)) PanelEdited(PanelSwitchSlider);
        }
    }
    if (ScriptTrue(switchDragging)) {
        dragLock = heldLeft;
        switchDragging = heldLeft;
    }
    if (ScriptTrue(switchDragging))
        PanelGrab(PanelSwitchSlider);
    else
        PanelRelease(PanelSwitchSlider);

    PanelFrame(PanelSwitchImage, value, PanelSwitchArea);
    // Only the pass of the capturing click toggles; holding or dragging does not.
    if (ScriptTrue(switchDragging) && ScriptTrue(clickLeft)) {
        value = ScriptEqual(value, 0) ? 1 : 0;
        UpdateCoefficients();
        PanelEdited(PanelSwitchSlider);
    }
}

void TTavrinEffect::PanelGrab(int slider) { Gestures.Grab(ParameterOfSlider(slider)); }

void TTavrinEffect::PanelEdited(int slider) {
    const std::int32_t parameter = ParameterOfSlider(slider);
    Gestures.Change(parameter, SliderToNormalized(parameter));
}

void TTavrinEffect::PanelRelease(int slider) { Gestures.Release(ParameterOfSlider(slider)); }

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

// The name and value of the knob being dragged, or else of the one under the
// pointer, in a box over the knob's caption. With the pointer over no knob
// the pass draws nothing here, and the panel is exactly the plain one.
void TTavrinEffect::PanelReadout() {
    const PanelKnobLayout* shown = nullptr;
    for (std::size_t i = 0; i < PanelKnobs.size() && !shown; ++i)
        if (ScriptTrue(knobDrags[i].dragging)) shown = &PanelKnobs[i];
    for (std::size_t i = 0; i < PanelKnobs.size() && !shown && ScriptTrue(passMouseInside); ++i)
        if (PanelKnobs[i].area.Contains(passMouseX, passMouseY)) shown = &PanelKnobs[i];
    if (!shown) return;

    TavrinCanvas* canvas = Canvas();
    if (!canvas) return;
    const std::string text = std::string(shown->caption) + "  " + ReadoutText(*shown);
    const double textWidth = canvas->StringWidth(text);
    if (!(textWidth > 0)) return;

    double panelWidth = 0;
    double panelHeight = 0;
    ImageSize(PanelSkinImage, panelWidth, panelHeight);
    const double width = textWidth + 2 * PanelReadoutPadding;
    double left = (shown->area.x1 + shown->area.x2 - width) / 2;
    // Kept inside the panel at its edges.
    if (panelWidth > width) left = std::clamp(left, 1.0, panelWidth - width - 1);
    const double right = left + width;
    // A light edge one pixel wide around a dark box.
    canvas->SetFillColor(214, 200, 170, 255);
    canvas->Rect(left, PanelReadoutTop, right, PanelReadoutBottom, 1);
    canvas->SetFillColor(24, 20, 18, 235);
    canvas->Rect(left + 1, PanelReadoutTop + 1, right - 1, PanelReadoutBottom - 1, 1);
    canvas->SetFontColor(255, 255, 255, 255);
    canvas->String(text, left, PanelReadoutTop, right, PanelReadoutBottom, 0, 1);
}

// The cutoff knob reads in the hertz the filter runs at (the slider is a note
// on its own scale), Stages as a count, the others in their parameter's unit.
std::string TTavrinEffect::ReadoutText(const PanelKnobLayout& knob) const {
    const double value = SliderValues[static_cast<std::size_t>(knob.slider)];
    char text[32];
    if (knob.slider == Slider::Cutoff) {
        std::snprintf(text, sizeof text, "%.0f Hz", hpCutoffHz);
        return text;
    }
    if (knob.slider == Slider::Stages) {
        std::snprintf(text, sizeof text, "%.0f stages", value);
        return text;
    }
    const std::int32_t parameter = ParameterOfSlider(knob.slider);
    const std::string unit = parameter >= 0 ? SliderInfos[static_cast<std::size_t>(parameter)].Label : "";
    return ReadoutValueText(knob, value, unit);
}

bool TTavrinEffect::ControlAt(double x, double y) const {
    return PanelSwitchArea.Contains(x, y) ||
           std::any_of(PanelKnobs.begin(), PanelKnobs.end(),
                       [x, y](const PanelKnobLayout& knob) { return knob.area.Contains(x, y); });
}
