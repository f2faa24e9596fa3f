// Resuming tells the host the delay of the oversampling setting, and the block
// section tells it every change.
#include <gtest/gtest.h>

#include "HostedEffect.h"

namespace {

struct LatencyStep {
    float oversampleParameter;  // normalised: 0, 1/3, 2/3, 1
    int frames;                 // the processing call after the change; 0 is an empty call
    int reportedDelay;          // what the record shows afterwards
};

// Sequences of host changes, each followed by one processing call.
const LatencyStep kSequence[] = {
    {1.0f, 0, 5},       // the 8x delay, reported when switching on
    {1.0f / 3, 16, 3},  // 8x -> 2x
    {1.0f, 16, 5},      // back to 8x
    {2.0f / 3, 0, 4},   // 4x, empty call
    {0.0f, 16, 0},      // Off
    {0.0f, 16, 0},      // Off again: nothing new
};

TEST(EffectLatency, ReportedAtTheNextProcessingCall) {
    HostedEffect host(44100);
    float left[16] = {}, right[16] = {};
    float* io[2] = {left, right};
    EXPECT_EQ(host.record()->initialDelay, 5) << "the default 8x delay, reported at resume before any block";
    for (const LatencyStep& step : kSequence) {
        SCOPED_TRACE(step.oversampleParameter);
        host.setParameter(9, step.oversampleParameter);
        EXPECT_EQ(host.effect().latency, step.reportedDelay);
        host.process(io, io, step.frames);
        EXPECT_EQ(host.record()->initialDelay, step.reportedDelay);
        EXPECT_EQ(host.effect().reportedLatency, step.reportedDelay);
    }
}

// The record field only changes when a report is made: overwrite it and see
// whether the next call touches it.
TEST(EffectLatency, UnchangedSettingReportsNothing) {
    struct Case {
        float from, to;
        bool reports;
    };
    const Case cases[] = {{0.0f, 0.0f, false}, {1.0f, 1.0f, false}, {1.0f, 1.0f / 3, true}, {0.0f, 1.0f, true}};
    for (const Case& c : cases) {
        HostedEffect host(44100);
        float* io[2] = {nullptr, nullptr};
        host.setParameter(9, c.from);
        host.process(io, io, 0);
        host.record()->initialDelay = -7;
        host.setParameter(9, c.to);
        host.process(io, io, 0);
        EXPECT_EQ(host.record()->initialDelay != -7, c.reports) << c.from << " -> " << c.to;
    }
}

TEST(EffectLatency, LookedUpOnlyWhenTheSettingChanges) {
    HostedEffect host(44100);
    TTavrinEffect& effect = host.effect();
    EXPECT_EQ(effect.lastOversampleIndex, 3);
    effect.MemoryAt(3) = 11;  // a changed table shows whether it is read again
    effect.DoSlider();
    EXPECT_EQ(effect.latency, 5);
    effect.SliderValues[20] = 2;
    effect.DoSlider();
    effect.SliderValues[20] = 3;
    effect.DoSlider();
    EXPECT_EQ(effect.latency, 11);
}

TEST(EffectLatency, InitialisationRebuildsTheTableAndForcesALookUp) {
    HostedEffect host(44100);
    TTavrinEffect& effect = host.effect();
    effect.DoInit();
    EXPECT_EQ(effect.lastOversampleIndex, -1);
    const double table[] = {0, 3, 4, 5};
    for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(effect.MemoryAt(cell), table[cell]);
    EXPECT_EQ(effect.MemoryAt(4), 0);
    EXPECT_EQ(effect.sampleRate, 44100);
}

}  // namespace
