// SPDX-License-Identifier: GPL-3.0-or-later
// Input the formulas cannot take: NaN, infinities, amplitudes far beyond
// full scale. The audio must stay finite, and a bad block must not silence
// the effect for good.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EffectHarness.h"
#include "TestSignals.h"
#include "effect/StageBounds.h"
#include "effect/StageShaper.h"

namespace {

using preamp_reference::Controls;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct HostileInput {
    const char* name;
    std::vector<float> samples;
};

std::vector<HostileInput> HostileInputs() {
    std::vector<float> loud = PluckedSignal(512, 100.0);  // +40 dBFS
    std::vector<float> alternating(512);
    for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 ? kInf : -kInf;
    std::vector<float> nanInside = PluckedSignal(512, 0.5);
    nanInside[100] = kNaN;
    return {{"NaN", Constant(512, kNaN)},
            {"plus infinity", Constant(512, kInf)},
            {"minus infinity", Constant(512, -kInf)},
            {"amplitude 100", loud},
            {"alternating infinities", alternating},
            {"one NaN in music", nanInside},
            {"largest float", Constant(512, std::numeric_limits<float>::max())}};
}

TEST(EffectRobustness, OutputStaysFiniteForAnyInput) {
    for (const HostileInput& input : HostileInputs())
        for (int oversample = 0; oversample < 4; ++oversample)
            for (double gain : {0.1, 1.0})
                for (double stages : {5.0, 10.0}) {
                    SCOPED_TRACE(::testing::Message() << input.name << ", oversample " << oversample << ", gain "
                                                      << gain << ", stages " << stages);
                    Controls controls;
                    controls.oversample = oversample;
                    controls.gain = gain;
                    controls.stages = stages;
                    controls.output = 24;
                    EffectHarness harness;
                    harness.Apply(controls);
                    for (float sample : harness.Process(input.samples)) ASSERT_TRUE(std::isfinite(sample));
                    for (float sample : harness.Process(PluckedSignal(512, 0.5))) ASSERT_TRUE(std::isfinite(sample));
                }
}

// After a block that left NaN or infinity in the chain, the next block starts
// the chain from silence: its output equals a freshly reset effect's.
TEST(EffectRobustness, ChainRestartsCleanAfterANonFiniteBlock) {
    std::vector<float> music = PluckedSignal(1024, 0.6, 5);
    for (float poison : {kNaN, kInf, -kInf})
        for (int oversample = 0; oversample < 4; ++oversample) {
            SCOPED_TRACE(::testing::Message() << poison << ", oversample " << oversample);
            Controls controls;
            controls.oversample = oversample;
            EffectHarness poisoned, fresh;
            poisoned.Apply(controls);
            fresh.Apply(controls);
            poisoned.Process(PluckedSignal(256, 0.5));
            poisoned.Process(Constant(256, poison));
            EXPECT_EQ(poisoned.Process(music), fresh.Process(music));
        }
}

// Within the stable range the bound never changes a value: an orbit of the
// bare stage formula that stays bounded never passes the limit, and one that
// passes it always runs away.
TEST(EffectStageBounds, LimitSeparatesBoundedFromRunawayOrbits) {
    for (double gain : {0.1, 0.25, 0.5, 0.75, 1.0}) {
        const double drive = 3.141592653589793 * gain * 0.5;
        const StageBounds bounds = StageBoundsFor(drive);
        int bounded = 0, runaway = 0;
        for (int i = -4000; i <= 4000; ++i) {
            double v = bounds.limit * 1.5 * i / 4000;
            bool passedLimit = false, finite = true;
            for (int stage = 0; stage < 200 && finite; ++stage) {
                v = v + StageShape(v * drive);
                passedLimit = passedLimit || !(std::fabs(v) <= bounds.limit);
                finite = std::isfinite(v) && std::fabs(v) < 1e100;
            }
            ASSERT_EQ(passedLimit, !finite) << "gain " << gain << ", start " << bounds.limit * 1.5 * i / 4000;
            (finite ? bounded : runaway)++;
        }
        EXPECT_GT(bounded, 0);
        EXPECT_GT(runaway, 0);
    }
}

// The vector stages build the held value from the saturation's bits and the
// value's sign bit, which is the per-frame choice only while the saturation
// is never negative, whatever the drive (a restored state can give any).
TEST(EffectStageBounds, SaturationIsNeverNegative) {
    const double kInfinity = std::numeric_limits<double>::infinity();
    for (double drive : {-1e300, -25.0, -1.0, -1e-300, -0.0, 0.0, 1e-300, 0.5, 1.0, 25.0, 1e300, kInfinity, -kInfinity,
                         std::numeric_limits<double>::quiet_NaN()}) {
        const StageBounds bounds = StageBoundsFor(drive);
        EXPECT_FALSE(std::signbit(bounds.saturation)) << "drive " << drive;
        EXPECT_FALSE(std::isnan(bounds.saturation)) << "drive " << drive;
    }
}

struct OrbitCase {
    double entering;
    bool formulaStaysBounded;
};

// At Gain 1, 3.2 entering the stages still settles near 2; 3.25 would become
// NaN within seven stages and is held at the saturation level instead.
class EffectStageRun : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(EffectStageRun, HeldOnlyWhereTheFormulaRunsAway) {
    const OrbitCase& c = GetParam();
    Controls controls;
    controls.oversample = 0;
    controls.stages = 7;
    controls.cutoff = 0;
    EffectHarness harness;
    harness.Apply(controls);
    TTavrinEffect& effect = harness.effect;
    // The high-pass passes this first frame scaled by hpA0; pick the input that
    // makes the stage input exactly the value wanted.
    const double x = c.entering / effect.hpA0;
    preamp_reference::Design design = preamp_reference::MakeDesign(controls, 44100);
    preamp_reference::ChainState state;
    double formula = preamp_reference::GainStages(design, state, design.hpA0 * x);
    EXPECT_EQ(std::isfinite(formula), c.formulaStaysBounded);

    preamp_reference::FlushDenormalsScope mode;
    effect.SampleSlots[0] = x;
    effect.DoSample();
    EXPECT_TRUE(std::isfinite(effect.chainValue));
    if (c.formulaStaysBounded) {
        EXPECT_EQ(effect.chainValue, formula);
    }
    EXPECT_TRUE(std::isfinite(effect.lowpassState));
}

INSTANTIATE_TEST_SUITE_P(GainOne, EffectStageRun,
                         ::testing::Values(OrbitCase{3.2, true}, OrbitCase{-3.2, true}, OrbitCase{3.25, false},
                                           OrbitCase{-3.25, false}, OrbitCase{100, false}));

}  // namespace
