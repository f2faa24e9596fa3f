// The block and serialize sections.
#include <cmath>
#include <initializer_list>

#include "effect/TTavrinEffect.h"

void TTavrinEffect::DoBlock() {
    ReportChangedLatency();
    RestartChainIfNotFinite();
}

void TTavrinEffect::DoResume() {
    TTavrin::DoResume();
    ReportChangedLatency();
}

void TTavrinEffect::ReportChangedLatency() {
    if (std::fabs(latency - reportedLatency) >= ScriptEpsilon) {
        reportedLatency = latency;
        if (HostAdapter != nullptr) HostAdapter->ReportLatency(ToIndex(latency));
    }
}

template <class Visit>
void TTavrinEffect::ForEachChainMemory(Visit&& visit) {
    for (double* memory :
         {&hpX1, &hpX2, &hpY1, &hpY2, &lowpassState, &chainValue, &toneX1, &toneX2, &toneX3, &toneY1, &toneY2, &toneY3})
        visit(*memory);
    for (HalfbandPair* pair : {&hbInner, &hbMiddle, &hbOuter})
        for (double* memory : {&pair->in1, &pair->in2, &pair->in3, &pair->odd1, &pair->odd2, &pair->odd3, &pair->even1})
            visit(*memory);
}

// A value that has become infinite or NaN would otherwise stay in a filter's
// memory until the next reset and silence the effect for good. When any
// memory of the chain holds one, the whole chain starts again from silence,
// exactly as after a reset; coefficients and sliders stay.
void TTavrinEffect::RestartChainIfNotFinite() {
    bool finite = true;
    ForEachChainMemory([&finite](double& memory) { finite = finite && std::isfinite(memory); });
    if (!finite) ForEachChainMemory([](double& memory) { memory = 0; });
}

void TTavrinEffect::ClearHistory() {
    ForEachChainMemory([](double& memory) { memory = 0; });
    reportedLatency = 0;
}

// The saved state: slider numbers 1 to 64 through file handle 0.
void TTavrinEffect::DoSerialize() {
    for (double i = 1; i <= 64; i += 1) FileVar(0, SliderAt(i));
}
