// SPDX-License-Identifier: GPL-3.0-or-later
// The host's bypass button: one parameter flagged as the bypass, a toggle
// whose change lands at its frame; bypassed, the output is the input delayed
// by the latency, after a crossfade, at either precision; back on, the
// effect's own output returns. The controller's state keeps the switch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "Vst3Host.h"

namespace {

using namespace vst3host;

constexpr ParamID kBypass = 100;
constexpr int kFrames = 4096;
// The crossfade's length, and the latency at the default 8x.
constexpr int kRamp = 256;
constexpr int kLatency = 5;

TEST(Vst3Bypass, IsOneToggleFlaggedAsTheBypass) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.initialized);
    int bypassParameters = 0;
    for (int32 index = 0; index < plugin.controller->getParameterCount(); ++index) {
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(index, &info), kResultOk);
        if ((info.flags & ParameterFlag::kIsBypass) == 0) continue;
        ++bypassParameters;
        EXPECT_EQ(info.id, kBypass);
        EXPECT_EQ(info.stepCount, 1);
        EXPECT_EQ(info.defaultNormalizedValue, 0.0);
        EXPECT_TRUE((info.flags & ParameterFlag::kCanAutomate) != 0);
    }
    EXPECT_EQ(bypassParameters, 1);
    char16 text[128];
    for (const auto& [normalised, expected] : {std::pair{0.0, "Off"}, std::pair{0.4, "Off"}, std::pair{1.0, "On"}}) {
        ASSERT_EQ(plugin.controller->getParamStringByValue(kBypass, normalised, text), kResultOk);
        EXPECT_EQ(Narrow(text), expected);
        ParamValue back = -1;
        ASSERT_EQ(plugin.controller->getParamValueByString(kBypass, text, &back), kResultOk);
        EXPECT_EQ(back, normalised >= 0.5 ? 1.0 : 0.0);
    }
    EXPECT_EQ(plugin.controller->getParamNormalized(kBypass), 0.0);
}

// One run of kFrames in blocks of 512, with the bypass switched at frames
// of the whole run; the left output.
template <typename Sample>
std::vector<Sample> Run(const std::vector<std::pair<int, double>>& switches, const std::vector<Sample>& input) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    EXPECT_TRUE(plugin.start(48000, 512, sizeof(Sample) == sizeof(float) ? kSample32 : kSample64));
    std::vector<Sample> right = input, left(kFrames), outRight(kFrames);
    ParamChanges changes;
    for (int frame = 0; frame < kFrames; frame += 512) {
        changes.clear();
        for (const auto& [at, value] : switches)
            if (at >= frame && at < frame + 512) changes.add(kBypass, at - frame, value);
        Sample* in[2] = {const_cast<Sample*>(input.data()) + frame, right.data() + frame};
        Sample* out[2] = {left.data() + frame, outRight.data() + frame};
        EXPECT_EQ(plugin.process(in, out, 512, &changes), kResultOk);
    }
    EXPECT_EQ(left, outRight) << "both outputs carry the result";
    return left;
}

template <typename Sample>
void ExpectDelayedInputWhileBypassed() {
    const std::vector<float> signal = PluckedSignal(kFrames, 0.6);
    const std::vector<Sample> input(signal.begin(), signal.end());
    constexpr int on = 700, off = 2500;
    const std::vector<Sample> effect = Run<Sample>({}, input);
    const std::vector<Sample> bypassed = Run<Sample>({{on, 1.0}, {off, 0.0}}, input);
    // Untouched before the switch, the delayed input once the fade is done...
    for (int i = 0; i < on; ++i) ASSERT_EQ(bypassed[i], effect[i]) << "frame " << i;
    for (int i = on + kRamp; i < off; ++i) ASSERT_EQ(bypassed[i], input[i - kLatency]) << "frame " << i;
    // ...and the effect's own output once it has faded back.
    for (int i = off + kRamp; i < kFrames; ++i) ASSERT_EQ(bypassed[i], effect[i]) << "frame " << i;
}

TEST(Vst3Bypass, OutputIsTheInputDelayedByTheLatency) {
    ExpectDelayedInputWhileBypassed<float>();
    ExpectDelayedInputWhileBypassed<double>();
}

TEST(Vst3Bypass, ControllerStateKeepsTheSwitch) {
    Module module(GROMBLER_VST3_MODULE);
    Instance first(module.factory);
    ASSERT_TRUE(first.initialized);
    ASSERT_EQ(first.controller->setParamNormalized(kBypass, 1.0), kResultOk);
    MemoryStream saved;
    ASSERT_EQ(first.controller->getState(&saved), kResultOk);

    // Restored before the setup, at another rate than the instance was made
    // for, as hosts restore a project.
    Instance second(module.factory);
    saved.rewind();
    ASSERT_EQ(second.controller->setState(&saved), kResultOk);
    ASSERT_TRUE(second.start(48000, 512, kSample32));
    EXPECT_EQ(second.controller->getParamNormalized(kBypass), 1.0);
    // The processor follows: past the fade the output is the delayed input.
    std::vector<float> input = PluckedSignal(1024, 0.6), right = input, left(1024), outRight(1024);
    float* in[2] = {input.data(), right.data()};
    float* out[2] = {left.data(), outRight.data()};
    ParamChanges none;
    ASSERT_EQ(second.process(in, out, 512, &none), kResultOk);
    for (int i = kRamp; i < 512; ++i) ASSERT_EQ(left[i], input[i - kLatency]) << "frame " << i;

    // An empty controller state changes nothing; a damaged one is refused.
    MemoryStream empty;
    EXPECT_EQ(second.controller->setState(&empty), kResultOk);
    for (const std::vector<unsigned char>& bad :
         {std::vector<unsigned char>{'G', 'b', 'y', 'p', 2}, std::vector<unsigned char>{'x', 'b', 'y', 'p', 0},
          std::vector<unsigned char>{'G', 'b', 'y', 'p', 0, 0}}) {
        MemoryStream stream(bad);
        EXPECT_EQ(second.controller->setState(&stream), kResultFalse);
    }
    EXPECT_EQ(second.controller->getParamNormalized(kBypass), 1.0);
}

}  // namespace
