// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed rendering at each oversampling setting, stored as a hash of the
// output float bits. Any change of the arithmetic, however small, shows here.
// Recorded once the reference comparisons passed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EffectHarness.h"
#include "HashOfBits.h"
#include "TestSignals.h"

namespace {

// Renders two plucked signals through one EffectHarness with fixed controls at 48 kHz, joins the
// outputs and compares their hash with the one stored for that oversampling index. The hash covers
// both blocks, so it also depends on the state the first leaves for the second.
struct StoredRendering {
    int oversample;
    std::uint64_t hash;
};

std::string SettingName(const ::testing::TestParamInfo<StoredRendering>& info) {
    const char* names[] = {"Off", "2x", "4x", "8x"};
    return names[info.param.oversample];
}

class EffectRegression : public ::testing::TestWithParam<StoredRendering> {};

TEST_P(EffectRegression, RenderingIsUnchanged) {
#if !defined(__GLIBC__)
    // Skipping returns from the test body, so nothing below runs with another library.
    GTEST_SKIP() << "recorded with glibc's exp, pow, sin and cos; other math libraries may round differently";
#endif
    preamp_reference::Controls controls;
    controls.cutoff = 22;
    controls.resonance = 4.5;
    controls.gain = 0.64;
    controls.stages = 8;
    controls.bass = 0.7;
    controls.middle = 0.35;
    controls.treble = 0.8;
    controls.output = -3.5;
    controls.oversample = GetParam().oversample;
    EffectHarness harness(48000);
    harness.Apply(controls);
    // At 6000 frames the signal's envelope restarts once, at frame 4096, so a second attack is
    // covered.
    std::vector<float> out = harness.Process(PluckedSignal(6000, 0.9, 2024));
    std::vector<float> tail = harness.Process(PluckedSignal(2000, 0.3, 7));
    out.insert(out.end(), tail.begin(), tail.end());
    // A mismatch prints the new hash in hex, as the table below writes it.
    EXPECT_EQ(HashOfBits(out), GetParam().hash) << "0x" << std::hex << HashOfBits(out);
}

// Each hash holds only for the controls, rate, signals and block order above; changing any of them
// means recording all four again.
INSTANTIATE_TEST_SUITE_P(Settings, EffectRegression,
                         ::testing::Values(StoredRendering{0, 0x8df9b78bb90d53ecull},
                                           StoredRendering{1, 0x4a85365e17f81bbeull},
                                           StoredRendering{2, 0x290693669e8a855aull},
                                           StoredRendering{3, 0x85bfbe5d8cb428eeull}),
                         SettingName);

}  // namespace
