// The reset and initialisation sections.
#include <cmath>

#include "effect/TTavrinEffect.h"
#include "host/HostServices.h"

void TTavrinEffect::DoReset() {
    TTavrin::DoReset();
    static_cast<PreampVariables&>(*this) = PreampVariables{};

    RegisterFileName(0, "res\\skin1.png");
    RegisterFileName(1, "res\\knob2.png");
    RegisterFileName(2, "res\\switch.png");
    RegisterString(10000, "Courier New");
    RegisterString(10001, "Arial");
    RegisterString(10002, "Quorin mod V1.0 ");
}

void TTavrinEffect::DoInit() {
    GfxRate = 30;

    double hostRate = HostGetSampleRate(HostAdapter);
    sampleRate = std::isfinite(hostRate) ? hostRate : 0;

    toneC1 = 6.8e-10;
    toneC2 = 2e-8;
    toneC3 = 2e-8;
    toneR1 = 250000;
    toneR2 = 1000000;
    toneR3 = 25000;
    toneR4 = 47000;
    bassTaperBase = 21.375950097876814;
    outputDbDivisor = 8.65617025;

    // Latency in host samples of Off, 2x, 4x and 8x.
    MemoryAt(0) = 0;
    MemoryAt(1) = 3;
    MemoryAt(2) = 4;
    MemoryAt(3) = 5;

    // Forces the next coefficient update to look the latency up.
    lastOversampleIndex = -1;
}
