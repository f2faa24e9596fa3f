// SPDX-License-Identifier: GPL-3.0-or-later
// The strip below the panel, drawn with the editor kit: input and output
// level meters with a held peak and a clip light (a click puts the lights
// out), then what JACK says: sample rate, buffer size, the total latency from
// capture to playback, DSP load and xruns, and the cabinet in use, whose name
// a click asks to change for the next of the recent ones.
#pragma once

#include "platform/kit/CView.h"

#include <chrono>
#include <cstdint>
#include <string>

class CFontDesc;

struct StatusFigures {
    double sampleRate = 0;
    std::uint32_t bufferFrames = 0;
    std::uint32_t latencyFrames = 0;  // capture to playback through grombler
    float dspLoad = 0;                // percent
    int xruns = 0;
    std::string cabinet;  // the response's file name; empty without one
};

class StatusStrip : public CView {
public:
    static constexpr int Height = 56;

    explicit StatusStrip(const CRect& size);
    ~StatusStrip() override;

    // The peaks (full scale 1) since the last update, and the figures; marks
    // the strip for repainting.
    void Update(float inputPeak, float outputPeak, const StatusFigures& figures);

    // Whether the cabinet's name was clicked since the last call.
    bool TakeCabinetClick();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override;

private:
    struct Meter {
        float level = -120;  // dB, falling back smoothly
        float held = -120;
        std::chrono::steady_clock::time_point heldSince{};
        bool clipped = false;

        void Take(float peak, std::chrono::steady_clock::time_point now);
    };

    void DrawMeter(CDrawContext& context, const Meter& meter, const char* name, double top) const;

    CFontDesc* font;
    Meter input;
    Meter output;
    StatusFigures figures;
    bool cabinetClicked = false;
};
