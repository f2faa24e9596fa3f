// SPDX-License-Identifier: GPL-3.0-or-later
// The effect, driven through its slots, against the separate reference
// implementation: every output float must carry the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectHarness.h"
#include "HostedEffect.h"
#include "TestSignals.h"

namespace {

using preamp_reference::Controls;

// Compares the effect's output with RenderReference over every combination of four control sets,
// four oversampling indices and two rates, then once more through HostedEffect. Within a test, one
// Design and one ChainState serve all blocks and the effect instance lives on across them, so
// state carried between blocks is compared along with the arithmetic. Both sides must therefore
// get the same blocks in the same order.
struct NamedControls {
    const char* name;
    Controls controls;
};

// The oversample field stays untouched here because the test body overwrites it for each case.
std::vector<NamedControls> SliderSets() {
    Controls bright;
    bright.cutoff = 13.7, bright.resonance = 6, bright.gain = 0.37, bright.stages = 5;
    bright.bass = 0.83, bright.middle = 0.12, bright.treble = 0.91, bright.output = -7.5;
    Controls thin;
    thin.cutoff = 88, thin.resonance = -12, thin.gain = 0.1, thin.stages = 10;
    thin.bass = 0, thin.middle = 1, thin.treble = 0, thin.output = 13;
    Controls middle;
    middle.cutoff = 30, middle.resonance = 3, middle.gain = 0.72, middle.stages = 7;
    middle.bass = 1, middle.middle = 0.3, middle.treble = 0.6, middle.output = 6;
    return {{"defaults", Controls{}}, {"bright", bright}, {"thin", thin}, {"middle", middle}};
}

struct ReferenceCase {
    NamedControls set;
    int oversample;
    double rate;
};

// The set "bright" at index 2 and 96000 Hz becomes bright_4x_96000. GoogleTest needs unique names
// of letters, digits and underscores, so a new set needs its own name in that form, and oversample
// must stay within 0 to 3.
std::string CaseName(const ::testing::TestParamInfo<ReferenceCase>& info) {
    const char* settings[] = {"Off", "2x", "4x", "8x"};
    return std::string(info.param.set.name) + "_" + settings[info.param.oversample] + "_" +
           std::to_string(static_cast<int>(info.param.rate));
}

std::vector<ReferenceCase> AllCases() {
    std::vector<ReferenceCase> cases;
    // 4 sets, 4 oversampling indices and 2 rates give 32 cases.
    for (const NamedControls& set : SliderSets())
        for (int oversample = 0; oversample < 4; ++oversample)
            for (double rate : {44100.0, 96000.0}) cases.push_back({set, oversample, rate});
    return cases;
}

class EffectMatchesReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(EffectMatchesReference, BitForBit) {
    const ReferenceCase& c = GetParam();
    Controls controls = c.set.controls;
    controls.oversample = c.oversample;
    // Two blocks, so that the block section runs between frames as well.
    std::vector<float> first = PluckedSignal(1500, 0.8, 3);
    std::vector<float> second = PluckedSignal(1500, 0.6, 4);

    // Comes after oversample is set, so that the design and the harness get the same controls.
    preamp_reference::Design design = preamp_reference::MakeDesign(controls, c.rate);
    preamp_reference::ChainState state;
    std::vector<float> expected = RenderReference(design, state, first);
    std::vector<float> expectedSecond = RenderReference(design, state, second);
    expected.insert(expected.end(), expectedSecond.begin(), expectedSecond.end());
    // NaN never equals itself, so a reference that ran away would otherwise fail below as a
    // mismatch of the effect.
    for (float sample : expected) ASSERT_TRUE(std::isfinite(sample)) << "input must stay in the stable range";

    EffectHarness harness(c.rate);
    harness.Apply(controls);
    std::vector<float> got = harness.Process(first);
    std::vector<float> gotSecond = harness.Process(second);
    got.insert(got.end(), gotSecond.begin(), gotSecond.end());

    // Stops the test on unequal lengths, which keeps the indexing below within both vectors.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(SliderSets, EffectMatchesReference, ::testing::ValuesIn(AllCases()), CaseName);

// The same comparison with the effect in a host: entry point, dispatcher and
// the single-precision processing function.
TEST(EffectMatchesReferenceHosted, ThroughProcessReplacing) {
    const int frames = 512;
    HostedEffect host(48000, frames);
    Controls controls;
    // The host is sent no parameter changes, so this relies on its starting settings matching
    // default Controls.
    preamp_reference::Design design = preamp_reference::MakeDesign(controls, 48000);
    preamp_reference::ChainState state;
    for (std::uint32_t block = 0; block < 4; ++block) {
        std::vector<float> left = PluckedSignal(frames, 0.8, block + 10);
        // A constant unlike the left input: both outputs are compared with the left channel's
        // rendering, so any right input leaking in would show.
        std::vector<float> right(frames, 0.25f);
        std::vector<float> outLeft(frames), outRight(frames);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        host.process(inputs, outputs, frames);
        std::vector<float> expected = RenderReference(design, state, left);
        EXPECT_EQ(outLeft, expected) << "block " << block;
        EXPECT_EQ(outRight, expected) << "block " << block;
    }
}

}  // namespace
