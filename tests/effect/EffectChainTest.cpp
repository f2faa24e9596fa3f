// SPDX-License-Identifier: GPL-3.0-or-later
// The sample section's behaviour seen from its slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "EffectHarness.h"
#include "TestSignals.h"

namespace {

using preamp_reference::Controls;
using preamp_reference::Design;

// Runs whole signals through the effect and checks what leaves its sample slots and which
// variables change, mostly by exact equality with a reference chain. EffectHarness writes sliders,
// runs the slider update and feeds frames, while preamp_reference turns the same controls into a
// Design and renders the same input. The caller owns the reference state, so a test that renders
// several times must carry it along and clear the memories the update clears. SameVariables
// compares raw bytes, so a single changed bit counts.
bool SameVariables(const PreampVariables& a, const PreampVariables& b) {
    return std::memcmp(&a, &b, sizeof(PreampVariables)) == 0;
}

TEST(EffectChain, StandbyMutesAndFreezesEveryState) {
    EffectHarness harness;
    harness.Process(PluckedSignal(300, 0.5));
    // Assigning to the PreampVariables base copies only that part of the effect, taken while the
    // filters still hold signal.
    PreampVariables before = harness.effect;

    harness.effect.SliderFromNormalized(4, 0);                  // host: Standby
    before.hpX1 = before.hpX2 = before.hpY1 = before.hpY2 = 0;  // the update clears these two filters
    before.toneX1 = before.toneX2 = before.toneX3 = before.toneY1 = before.toneY2 = before.toneY3 = 0;
    // Non-zero input during Standby makes a filter that still ran show up as a changed variable
    // below.
    std::vector<float> out = harness.Process(PluckedSignal(300, 0.9, 7));
    for (float sample : out) EXPECT_EQ(sample, 0.0f);
    // RightOutput also holds the 300 frames processed before Standby, so it can be required to be
    // finite but not zero.
    for (float sample : harness.RightOutput()) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_TRUE(SameVariables(harness.effect, before));

    harness.effect.SliderFromNormalized(4, 1);  // back on
    EXPECT_EQ(harness.effect.lowpassState, before.lowpassState);
}

TEST(EffectChain, RightInputHasNoInfluence) {
    std::vector<float> left = PluckedSignal(2000, 0.6);
    EffectHarness a, b;
    std::vector<float> outA = a.Process(left, Constant(2000, 0));
    std::vector<float> outB = b.Process(left, PluckedSignal(2000, 0.9, 99));
    EXPECT_EQ(outA, outB);
    // The right output accumulates over calls, so this comparison works only because each harness
    // processes once.
    EXPECT_EQ(outA, a.RightOutput());
    EXPECT_EQ(outB, b.RightOutput());
}

TEST(EffectChain, SilenceGivesOnlyTheToneStackOffsetResponse) {
    EffectHarness harness;
    std::vector<double> out;
    // The slots are driven directly instead of through Process, so the test has to switch on the
    // flush mode itself.
    preamp_reference::FlushDenormalsScope mode;
    harness.effect.DoBlock();
    for (int i = 0; i < 4000; ++i) {
        // The slots carry both input and output; without this reset each result would become the
        // next input.
        harness.effect.SampleSlots[0] = harness.effect.SampleSlots[1] = 0;
        harness.effect.DoSample();
        out.push_back(harness.effect.SampleSlots[0]);
    }
    EXPECT_NEAR(out[0], 9e-12, 0.1e-12);
    for (double sample : out) ASSERT_LT(std::fabs(sample), 1e-10);
    EXPECT_LT(std::fabs(out.back()), std::fabs(out[0]));
}

// The delay of each oversampling setting shows as the position of the largest
// output after an impulse, equal to the latency reported to the host.
class EffectImpulse : public ::testing::TestWithParam<int> {};

TEST_P(EffectImpulse, PeaksAtTheReportedLatency) {
    const int oversample = GetParam();
    Controls controls;
    controls.cutoff = 0;
    controls.gain = 0.1;
    controls.stages = 5;
    controls.oversample = oversample;
    EffectHarness harness;
    harness.Apply(controls);
    std::vector<float> input(64, 0.0f);
    input[0] = 0.01f;
    std::vector<float> out = harness.Process(input);
    // Compared by magnitude because the largest peak may be negative.
    auto peak = std::max_element(out.begin(), out.end(), [](float x, float y) { return std::fabs(x) < std::fabs(y); });
    EXPECT_EQ(peak - out.begin(), harness.effect.latency);
    // Fixed numbers beside the reported latency catch a report and a delay that are wrong
    // together: setting 3 must peak at frame 5.
    const int expected[] = {0, 3, 4, 5};
    EXPECT_EQ(peak - out.begin(), expected[oversample]);
}

INSTANTIATE_TEST_SUITE_P(Settings, EffectImpulse, ::testing::Values(0, 1, 2, 3));

// Without oversampling one frame is one run of the stages, so the smoother's
// state after the first frame shows which stage fed it.
struct SmootherCase {
    double stages;
    int stagesBeforeSmoother;  // 0: the smoother never runs
};

class EffectSmootherPlacement : public ::testing::TestWithParam<SmootherCase> {};

// Counting stages from zero, the smoother follows stage number stages - 3. With 5 stages that is
// number 2, so three stages have run before it.
TEST_P(EffectSmootherPlacement, FollowsTheStageThreeBeforeTheEnd) {
    const SmootherCase& c = GetParam();
    EffectHarness harness;
    harness.Set(20, 0);
    harness.Set(4, c.stages);
    const double x = 0.4;
    {
        preamp_reference::FlushDenormalsScope mode;
        harness.effect.SampleSlots[0] = x;
        harness.effect.DoSample();
    }
    Design plain;
    plain.drive = harness.effect.drive;
    plain.stageCount = c.stagesBeforeSmoother;
    preamp_reference::ChainState unused;
    // The highpass memories are still zero on the first frame, so its output is just hpA0 * x.
    double fed = preamp_reference::GainStages(plain, unused, harness.effect.hpA0 * x);
    // Starting from zero, one smoother step leaves its input times the coefficient.
    double expected = c.stagesBeforeSmoother > 0 ? fed * harness.effect.lowpassCoef : 0;
    EXPECT_EQ(harness.effect.lowpassState, expected);
}

// 2.999999 is taken as 3, whereas 7.5 matches no stage; 2 would need stage number -1, so the
// smoother never runs.
INSTANTIATE_TEST_SUITE_P(Stages, EffectSmootherPlacement,
                         ::testing::Values(SmootherCase{5, 3}, SmootherCase{9, 7}, SmootherCase{10, 8},
                                           SmootherCase{7.5, 0}, SmootherCase{3, 1}, SmootherCase{2.999999, 1},
                                           SmootherCase{2, 0}));

TEST(EffectChain, FractionalStagesRunTheWholeStagesWithoutSmoother) {
    Controls controls;
    controls.stages = 7.5;
    controls.oversample = 0;
    EffectHarness harness;
    harness.Apply(controls);
    Design expected = preamp_reference::MakeDesign(controls, 44100);
    // Set by hand so that the expectation does not depend on how MakeDesign treats 7.5.
    expected.stageCount = 7;
    expected.smootherAfter = -1;
    preamp_reference::ChainState state;
    std::vector<float> input = PluckedSignal(1000, 0.5);
    EXPECT_EQ(harness.Process(input), RenderReference(expected, state, input));
    EXPECT_EQ(harness.effect.lowpassState, 0);
}

// Half-band levels keep their memory across oversampling changes: a level
// used again continues where it stopped.
TEST(EffectChain, OversamplingChangesKeepHalfbandMemories) {
    std::vector<float> input = PluckedSignal(512, 0.7);
    EffectHarness harness;
    preamp_reference::Controls controls;
    preamp_reference::ChainState state;
    // Setting 3 comes first and last, so its second use meets memories left from before the other
    // settings ran.
    for (double oversample : {3.0, 1.0, 2.0, 0.0, 3.0}) {
        SCOPED_TRACE(oversample);
        HalfbandPair inner = harness.effect.hbInner, middle = harness.effect.hbMiddle, outer = harness.effect.hbOuter;
        harness.Set(20, oversample);
        for (auto [now, was] : {std::pair{harness.effect.hbInner, inner},
                                {harness.effect.hbMiddle, middle},
                                {harness.effect.hbOuter, outer}})
            EXPECT_EQ(std::memcmp(&now, &was, sizeof(HalfbandPair)), 0);

        controls.oversample = oversample;
        // The slider update clears the highpass and tone memories, so the reference must do the
        // same after each change while keeping its other state.
        preamp_reference::ClearFilterMemories(state);
        Design design = preamp_reference::MakeDesign(controls, 44100);
        EXPECT_EQ(harness.Process(input), RenderReference(design, state, input));
    }
}

}  // namespace
