// SPDX-License-Identifier: GPL-3.0-or-later
// The reset and initialisation sections.
#include <cmath>

#include "effect/TTavrinEffect.h"

void TTavrinEffect::DoReset() {
    TTavrin::DoReset();
    static_cast<PreampVariables&>(*this) = PreampVariables{};

    // Image slots 0..2 (PanelSkinImage, PanelKnobImage, PanelSwitchImage) and
    // the texts the panel draws, by their string ids.
    RegisterFileName(0, "res\\skin1.png");
    RegisterFileName(1, "res\\knob2.png");
    RegisterFileName(2, "res\\switch.png");
    RegisterString(10000, "Courier New");
    RegisterString(10001, "Arial");
    RegisterString(10002, "Quorin mod V1.0 ");
}

void TTavrinEffect::DoInit() {
    // Redraws per second until the first drawing pass sets its own rate.
    GfxRate = 30;

    double hostRate = HostAdapter != nullptr ? HostAdapter->SampleRate() : 0.0f;
    sampleRate = std::isfinite(hostRate) ? hostRate : 0;

    // The tone stack's parts, in farads and ohms: 680 pF treble capacitor,
    // 20 nF bass and middle capacitors, 250 k treble pot, 1 M bass pot, 25 k
    // middle pot, 47 k slope resistor.
    toneC1 = 6.8e-10;
    toneC2 = 2e-8;
    toneC3 = 2e-8;
    toneR1 = 250000;
    toneR2 = 1000000;
    toneR3 = 25000;
    toneR4 = 47000;
    // (10^0.75 - 1)^2: the base of the bass pot's audio taper, which puts half
    // travel at -15 dB.
    bassTaperBase = 21.375950097876814;
    // 6 / ln 2 (to the digits written, which stay for bit-exact output): the
    // output level in dB becomes a gain of 2 per 6 dB.
    outputDbDivisor = 8.65617025;

    // Latency in host samples of Off, 2x, 4x and 8x.
    MemoryAt(0) = 0;
    MemoryAt(1) = 3;
    MemoryAt(2) = 4;
    MemoryAt(3) = 5;

    // Forces the next coefficient update to look the latency up.
    lastOversampleIndex = -1;
}
