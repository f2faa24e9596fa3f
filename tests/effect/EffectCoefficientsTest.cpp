// SPDX-License-Identifier: GPL-3.0-or-later
// The slider section: coefficient values, their mappings, and the guard
// against unusable sample rates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "EffectHarness.h"

namespace {

// Checks the numbers the slider section derives from slider values and sample rate. Fixed tables
// pin known values, a reference design confirms exact equality over several control sets and
// rates, and further tests cover memory clearing and unusable rates. Each case writes sliders or
// the rate and then lets DoSlider recompute, because the coefficients only follow a slider once
// that section has run. Table rows name their target through a pointer to member, so one loop or
// one parameterised test can read different variables.
struct Coefficient {
    const char* name;
    double PreampVariables::*member;
    double expected;
    // Largest accepted absolute difference; 0 demands the exact value.
    double tolerance;
};

TEST(EffectCoefficients, DefaultsAt44100) {
    EffectHarness harness(44100);
    // The defaults include 8x oversampling, so oversampledRate is 8 * 44100 = 352800. The
    // tolerances follow the number of digits written in the table.
    const Coefficient table[] = {
        {"hpCutoffHz", &PreampVariables::hpCutoffHz, 639, 0},
        {"hpDamping", &PreampVariables::hpDamping, 1.1885022, 5e-8},
        {"hpA0", &PreampVariables::hpA0, 0.94677758, 5e-8},
        {"hpA1", &PreampVariables::hpA1, -1.8935552, 5e-8},
        {"hpB1", &PreampVariables::hpB1, -1.8896260, 5e-8},
        {"hpB2", &PreampVariables::hpB2, 0.89748434, 5e-8},
        {"drive", &PreampVariables::drive, 1.5707963, 5e-8},
        {"outputGain", &PreampVariables::outputGain, 0.15, 1e-15},
        {"bassPos", &PreampVariables::bassPos, 0.17782794, 5e-8},
        {"oversampledRate", &PreampVariables::oversampledRate, 352800, 0},
        {"lowpassCoef", &PreampVariables::lowpassCoef, 0.043547045, 5e-9},
        {"toneB0", &PreampVariables::toneB0, 0.60044251, 5e-8},
        {"toneB1", &PreampVariables::toneB1, -1.7428577, 5e-8},
        {"toneB2", &PreampVariables::toneB2, 1.6870713, 5e-8},
        {"toneB3", &PreampVariables::toneB3, -0.54465615, 5e-8},
        {"toneA1", &PreampVariables::toneA1, -2.8426944, 5e-8},
        {"toneA2", &PreampVariables::toneA2, 2.6892566, 5e-8},
        {"toneA3", &PreampVariables::toneA3, -0.84654874, 5e-8},
    };
    for (const Coefficient& c : table) EXPECT_NEAR(harness.effect.*c.member, c.expected, c.tolerance) << c.name;
    // With hpA1 equal to -2 * hpA0 (0.94677758 gives -1.8935552), equal outer coefficients make
    // the feedforward sum zero, so the highpass passes no constant level.
    EXPECT_EQ(harness.effect.hpA2, harness.effect.hpA0);
    EXPECT_EQ(harness.effect.latency, 5);
}

struct SliderMapping {
    // The slider's own number, not its position in the host's parameter list: Oversample is 20
    // here but host parameter 9.
    int slider;
    double value;
    double PreampVariables::*member;
    double expected;
    double tolerance;
};

// Shared by all the mapping suites below; each adds only its own rows.
class EffectSliderMapping : public ::testing::TestWithParam<SliderMapping> {};

TEST_P(EffectSliderMapping, GivesDocumentedValue) {
    const SliderMapping& c = GetParam();
    EffectHarness harness;
    // Set writes the slider directly without holding it to its range, so values such as 7 or -0.5
    // for Oversample reach the slider section as they are.
    harness.Set(c.slider, c.value);
    EXPECT_NEAR(harness.effect.*c.member, c.expected, c.tolerance);
}

// Cutoff is always a whole number of hertz.
INSTANTIATE_TEST_SUITE_P(Cutoff, EffectSliderMapping,
                         ::testing::Values(SliderMapping{1, 0, &PreampVariables::hpCutoffHz, 20, 0},
                                           SliderMapping{1, 25, &PreampVariables::hpCutoffHz, 114, 0},
                                           SliderMapping{1, 50, &PreampVariables::hpCutoffHz, 639, 0},
                                           SliderMapping{1, 75, &PreampVariables::hpCutoffHz, 3576, 0},
                                           SliderMapping{1, 100, &PreampVariables::hpCutoffHz, 20000, 0}));

// Resonance in dB divides the damping: 16 dB is a factor of 10^(16/20) = 6.31, so 1.1885 falls to
// 0.1884, and -16 dB raises it to 7.499.
INSTANTIATE_TEST_SUITE_P(Damping, EffectSliderMapping,
                         ::testing::Values(SliderMapping{2, -16, &PreampVariables::hpDamping, 7.4989421, 5e-8},
                                           SliderMapping{2, 0, &PreampVariables::hpDamping, 1.1885022, 5e-8},
                                           SliderMapping{2, 16, &PreampVariables::hpDamping, 0.18836491, 5e-9}));

// Every 6 dB doubles the gain.
INSTANTIATE_TEST_SUITE_P(OutputGain, EffectSliderMapping,
                         ::testing::Values(SliderMapping{16, -24, &PreampVariables::outputGain, 0.009375, 1e-8},
                                           SliderMapping{16, 0, &PreampVariables::outputGain, 0.15, 1e-8},
                                           SliderMapping{16, 24, &PreampVariables::outputGain, 2.4, 1e-8}));

// Drive is the gain times pi/2, so a gain of 0.1 gives pi/20.
INSTANTIATE_TEST_SUITE_P(Drive, EffectSliderMapping,
                         ::testing::Values(SliderMapping{3, 1, &PreampVariables::drive, 3.141592653589793 / 2, 1e-15},
                                           SliderMapping{3, 0.1, &PreampVariables::drive, 3.141592653589793 / 20,
                                                         1e-15}));

// Clamped to 0..3 and truncated toward zero.
INSTANTIATE_TEST_SUITE_P(OversampleIndex, EffectSliderMapping,
                         ::testing::Values(SliderMapping{20, 2.9, &PreampVariables::oversampleIndex, 2, 0},
                                           SliderMapping{20, -0.5, &PreampVariables::oversampleIndex, 0, 0},
                                           SliderMapping{20, 7, &PreampVariables::oversampleIndex, 3, 0},
                                           SliderMapping{20, 0, &PreampVariables::oversampledRate, 44100, 0},
                                           SliderMapping{20, 1, &PreampVariables::oversampledRate, 88200, 0}));

TEST(EffectCoefficients, ToneStackHasNoGainAtDc) {
    for (double bass : {0.0, 0.5, 1.0})
        for (double middle : {0.0, 0.5, 1.0})
            for (double treble : {0.0, 0.5, 1.0}) {
                EffectHarness harness;
                // All three controls are stored before a single update, so the coefficients are
                // computed from the complete combination.
                harness.effect.SliderValues[11] = bass;
                harness.effect.SliderValues[13] = middle;
                harness.effect.SliderValues[15] = treble;
                harness.effect.DoSlider();
                const TTavrinEffect& e = harness.effect;
                // At zero frequency each delayed sample equals the current one, so the numerator
                // of the response is the plain sum of the feedforward coefficients. The tolerance
                // leaves room for rounding only.
                EXPECT_NEAR(e.toneB0 + e.toneB1 + e.toneB2 + e.toneB3, 0, 1e-12)
                    << bass << " " << middle << " " << treble;
            }
}

TEST(EffectCoefficients, EveryUpdateClearsHighpassAndToneMemoriesOnly) {
    EffectHarness harness;
    TTavrinEffect& e = harness.effect;
    // A constant input leaves signal in the memories, so the zeros found after the update come
    // from clearing.
    harness.Process(std::vector<float>(64, 0.3f));
    double lowpass = e.lowpassState;
    HalfbandPair outer = e.hbOuter;
    // If the smoother were still at zero, the later check that it survives would prove nothing.
    ASSERT_NE(lowpass, 0);

    // A host change of Stages alone still runs the whole update.
    e.SliderFromNormalized(3, 0.0);
    // Host parameter 3 is Stages with a range of 5 to 10, so normalised 0 lands on 5.
    EXPECT_EQ(e.SliderValues[4], 5);
    for (double memory : {e.hpX1, e.hpX2, e.hpY1, e.hpY2, e.toneX1, e.toneX2, e.toneX3, e.toneY1, e.toneY2, e.toneY3})
        EXPECT_EQ(memory, 0);
    // The smoother and half-band memories must come through untouched; clearing them as well would
    // change the output after each slider move.
    EXPECT_EQ(e.lowpassState, lowpass);
    EXPECT_EQ(e.hbOuter.in1, outer.in1);
    EXPECT_EQ(e.hbOuter.odd1, outer.odd1);
}

// Every coefficient the effect derives equals the reference design exactly.
TEST(EffectCoefficients, MatchReferenceDesignExactly) {
    // The first set keeps the defaults of Controls, and members the other sets leave out do so
    // too. Sets 1, 2 and 3 select oversampling 1, 0 and 2.
    preamp_reference::Controls sets[4];
    sets[1].cutoff = 13.7, sets[1].resonance = 9.5, sets[1].gain = 0.37, sets[1].bass = 0.83;
    sets[1].middle = 0.12, sets[1].treble = 0.91, sets[1].output = -7.5, sets[1].oversample = 1;
    sets[2].cutoff = 88, sets[2].resonance = -12, sets[2].gain = 0.1, sets[2].bass = 0;
    sets[2].middle = 1, sets[2].treble = 0, sets[2].output = 13, sets[2].oversample = 0;
    sets[3].cutoff = 0, sets[3].resonance = 16, sets[3].gain = 0.72, sets[3].bass = 1, sets[3].oversample = 2;
    for (double rate : {44100.0, 48000.0, 96000.0, 22050.0})
        for (const auto& controls : sets) {
            // A new effect for each pair of rate and controls keeps an earlier rate or slider
            // value from leaking into the comparison.
            EffectHarness harness(rate);
            harness.Apply(controls);
            preamp_reference::Design d = preamp_reference::MakeDesign(controls, rate);
            const TTavrinEffect& e = harness.effect;
            SCOPED_TRACE(rate);
            // Exact equality of doubles holds only while both sides round alike, so reordering a
            // formula in the effect or in the reference can fail this test without a real change
            // in sound.
            EXPECT_EQ(e.oversampleIndex, d.oversampleIndex);
            EXPECT_EQ(e.latency, d.latency);
            EXPECT_EQ(e.oversampledRate, d.oversampledRate);
            EXPECT_EQ(e.lowpassCoef, d.lowpassCoef);
            EXPECT_EQ(e.hpCutoffHz, d.hpCutoffHz);
            EXPECT_EQ(e.hpDamping, d.hpDamping);
            for (auto [got, want] :
                 {std::pair{e.hpA0, d.hpA0}, {e.hpA1, d.hpA1}, {e.hpA2, d.hpA2}, {e.hpB1, d.hpB1}, {e.hpB2, d.hpB2}})
                EXPECT_EQ(got, want);
            EXPECT_EQ(e.outputGain, d.outputGain);
            EXPECT_EQ(e.drive, d.drive);
            EXPECT_EQ(e.bassPos, d.bassPos);
            for (auto [got, want] : {std::pair{e.toneB0, d.b0},
                                     {e.toneB1, d.b1},
                                     {e.toneB2, d.b2},
                                     {e.toneB3, d.b3},
                                     {e.toneA1, d.a1},
                                     {e.toneA2, d.a2},
                                     {e.toneA3, d.a3}})
                EXPECT_EQ(got, want);
        }
}

// A rate of 0 (no host), negative or not finite never makes NaN coefficients:
// before any usable rate the filters are designed at 44100 Hz, afterwards at
// the last usable rate.
TEST(EffectCoefficients, UnusableRateFallsBackToLastUsableOne) {
    // NaN fails every ordered comparison and positive infinity is above zero, so a check for rate
    // <= 0 alone would let both through.
    const double unusable[] = {0, -48000, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    EffectHarness at44100(44100);
    EffectHarness at48000(48000);
    for (double rate : unusable) {
        SCOPED_TRACE(rate);
        // The harness sets this rate before its first slider update, so no usable rate has been
        // seen and the 44100 Hz design must result.
        EffectHarness fresh(rate);
        // One coefficient each from the tone stack, the highpass and the smoother stands for its
        // filter.
        EXPECT_EQ(fresh.effect.toneB0, at44100.effect.toneB0);
        EXPECT_EQ(fresh.effect.hpA0, at44100.effect.hpA0);
        EXPECT_EQ(fresh.effect.lowpassCoef, at44100.effect.lowpassCoef);

        EffectHarness known(48000);
        // The constructor has already run an update at 48000, which is the rate the effect must
        // fall back to. Falling back to 44100 here would fail the comparisons below.
        known.effect.sampleRate = rate;
        known.effect.DoSlider();
        EXPECT_EQ(known.effect.toneB0, at48000.effect.toneB0);
        EXPECT_EQ(known.effect.hpA0, at48000.effect.hpA0);
        EXPECT_EQ(known.effect.lowpassCoef, at48000.effect.lowpassCoef);
    }
}

// Any rate a host can hand over (a positive finite float) gives finite coefficients.
TEST(EffectCoefficients, FiniteForEveryHostRate) {
    // The extremes are chosen to strain the arithmetic. At a rate of 1 the default 639 Hz cutoff
    // lies far above half the rate, and the largest float times the default 8x oversampling
    // exceeds single precision but fits a double.
    for (float rate : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 1.0f, 8000.0f,
                       768000.0f, std::numeric_limits<float>::max()}) {
        EffectHarness harness(rate);
        const TTavrinEffect& e = harness.effect;
        // Both feedforward and feedback coefficients are checked, since one that is not finite
        // would spoil the output and, through feedback, the filter's memories.
        for (double c : {e.lowpassCoef, e.hpA0, e.hpA1, e.hpA2, e.hpB1, e.hpB2, e.toneB0, e.toneB1, e.toneB2, e.toneB3,
                         e.toneA1, e.toneA2, e.toneA3})
            EXPECT_TRUE(std::isfinite(c)) << "rate " << rate;
    }
}

}  // namespace
