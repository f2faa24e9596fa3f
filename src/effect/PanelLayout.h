// Where the amplifier panel's controls sit and what each knob sets: areas in
// editor pixels, and for every knob its slider with the range, step and
// right-click value the panel gives it (sliders 1 to 3 are declared with
// finer steps than their knobs use).
#pragma once

#include <array>

struct PanelArea {
    double x1, y1, x2, y2;

    // Left and top edges belong to the area, right and bottom ones do not.
    bool Contains(double x, double y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
};

struct PanelKnobLayout {
    // The name printed above the knob, which its value readout repeats.
    const char* caption;
    int slider;
    double defaultValue;
    double min;
    double max;
    double step;
    PanelArea area;
};

// In the order in which a pass handles them, left to right.
inline constexpr std::array<PanelKnobLayout, 8> PanelKnobs{{
    {"HP CUT", 1, 50, 0, 100, 1, {88, 160, 152, 240}},      // Input HP Cutoff
    {"HP RES", 2, 0, -16, 16, 0.5, {152, 160, 216, 240}},   // Input HP Resonance
    {"GAIN", 3, 1, 0.1, 1, 0.01, {216, 160, 280, 240}},   // Gain
    {"STAGES", 4, 9, 5, 10, 1, {280, 160, 344, 240}},       // Stages
    {"BASS", 11, 0.5, 0, 1, 0.01, {344, 160, 408, 240}},  // Bass
    {"MIDDLE", 13, 0.5, 0, 1, 0.01, {408, 160, 472, 240}},  // Midddle
    {"TREBLE", 15, 0.5, 0, 1, 0.01, {472, 160, 536, 240}},  // Treble
    {"OUTPUT", 16, 0, -24, 24, 0.5, {536, 160, 600, 240}},  // Output
}};

// The value readout: a box centred over the knob's caption.
inline constexpr double PanelReadoutTop = 146;
inline constexpr double PanelReadoutBottom = 164;
inline constexpr double PanelReadoutPadding = 6;

// The standby switch: lever up (frame 0) is standby, lever down (frame 1) ON.
inline constexpr int PanelSwitchSlider = 5;
inline constexpr double PanelSwitchDefault = 1;
inline constexpr PanelArea PanelSwitchArea{600, 160, 652, 228};

// Image slots of the panel's pictures.
inline constexpr int PanelSkinImage = 0;
inline constexpr int PanelKnobImage = 1;
inline constexpr int PanelSwitchImage = 2;
