// SPDX-License-Identifier: GPL-3.0-or-later
// The preamp script's own variables. They live in one plain aggregate so that
// the reset section can return every one of them to zero in a single
// assignment, and no variable added later can be forgotten there. The
// drawing section's variables form an aggregate of their own beside this one,
// reset the same way.
#pragma once

#include <array>

#include "effect/HalfbandPair.h"
#include "effect/PanelKnobDrag.h"

struct PreampVariables {
    // Host rate and the rate the filters were last designed at.
    double sampleRate = 0;
    double designRate = 0;

    // Tone-stack components and tapers, loaded by the initialisation section.
    double toneC1 = 0;
    double toneC2 = 0;
    double toneC3 = 0;
    double toneR1 = 0;
    double toneR2 = 0;
    double toneR3 = 0;
    double toneR4 = 0;
    double bassTaperBase = 0;
    double outputDbDivisor = 0;

    // Oversampling and the latency it costs.
    double lastOversampleIndex = 0;
    double oversampleIndex = 0;
    double oversampledRate = 0;
    double latency = 0;
    double reportedLatency = 0;

    // Input high-pass design and memory.
    double hpCutoffHz = 0;
    double hpDamping = 0;
    double hpBeta = 0;
    double hpGamma = 0;
    double hpAlpha = 0;
    double hpA0 = 0;
    double hpA1 = 0;
    double hpA2 = 0;
    double hpB1 = 0;
    double hpB2 = 0;
    double hpX1 = 0;
    double hpX2 = 0;
    double hpY1 = 0;
    double hpY2 = 0;

    // Gain stages: drive, the smoother inside the run, and the bounds that keep
    // the recursion from running away.
    double drive = 0;
    double lowpassCoef = 0;
    double lowpassState = 0;
    double stageLimit = 0;
    double stageSaturation = 0;
    double outputGain = 0;

    // Tone stack: pot positions, the analog model, its bilinear image and memory.
    double bassPos = 0;
    double middlePos = 0;
    double treblePos = 0;
    double toneAnalogB1 = 0;
    double toneAnalogB2 = 0;
    double toneAnalogB3 = 0;
    double toneAnalogA0 = 0;
    double toneAnalogA1 = 0;
    double toneAnalogA2 = 0;
    double toneAnalogA3 = 0;
    double toneBilinearC = 0;
    double toneDigitalB0 = 0;
    double toneDigitalB1 = 0;
    double toneDigitalB2 = 0;
    double toneDigitalB3 = 0;
    double toneDigitalA0 = 0;
    double toneDigitalA1 = 0;
    double toneDigitalA2 = 0;
    double toneDigitalA3 = 0;
    double toneB0 = 0;
    double toneB1 = 0;
    double toneB2 = 0;
    double toneB3 = 0;
    double toneA1 = 0;
    double toneA2 = 0;
    double toneA3 = 0;
    double toneX1 = 0;
    double toneX2 = 0;
    double toneX3 = 0;
    double toneY1 = 0;
    double toneY2 = 0;
    double toneY3 = 0;

    // The working sample and the three oversampling levels, innermost first.
    double chainValue = 0;
    HalfbandPair hbInner;
    HalfbandPair hbMiddle;
    HalfbandPair hbOuter;

    // Panel: the mouse as the drawing pass saw it at its start, the button
    // edges found by comparing passes, the click position, and the drag in
    // progress (at most one control holds it).
    double passMouseCap = 0;
    double passMouseX = 0;
    double passMouseY = 0;
    double passWheel = 0;
    double passWheelCap = 0;
    double passDoubleClick = 0;
    double passMouseInside = 0;
    double clickLeft = 0;
    double clickRight = 0;
    double heldLeft = 0;
    double heldRight = 0;
    double downX = 0;
    double downY = 0;
    double dragLock = 0;
    std::array<PanelKnobDrag, 8> knobDrags{};
    double switchDragging = 0;
};
