// SPDX-License-Identifier: GPL-3.0-or-later
// The host's bypass on the format-neutral instance: once switched, the output
// is the input delayed by the latency the instance reports (at every
// oversampling, also when the host processes in place); the switch is a
// crossfade between the effect's output and that delayed input, at the frame
// the host timed it; and leaving bypass returns to the effect's own bits.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "effect/PreampInstance.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kOversample = ParameterNamed("Oversample").id;

// Runs a signal through an instance in blocks, in place or not.
std::vector<float> Play(PreampInstance& instance, const std::vector<float>& input, std::uint32_t block, bool inPlace,
                        std::span<const TimedParameterChange> firstBlockChanges = {}) {
    std::vector<float> left(input.size()), right(input.size());
    if (inPlace) left = right = input;
    for (std::uint32_t at = 0; at < input.size(); at += block) {
        const std::uint32_t frames = std::min<std::uint32_t>(block, static_cast<std::uint32_t>(input.size()) - at);
        const float* in[2] = {inPlace ? left.data() + at : input.data() + at,
                              inPlace ? right.data() + at : input.data() + at};
        float* out[2] = {left.data() + at, right.data() + at};
        instance.Process(in, out, frames, at == 0 ? firstBlockChanges : std::span<const TimedParameterChange>{});
    }
    EXPECT_EQ(left, right);
    return left;
}

TEST(PreampBypass, OutputIsTheInputDelayedByTheLatency) {
    const std::vector<float> input = PluckedSignal(4096, 0.5);
    for (const double oversample : {0.0, 1.0, 2.0, 3.0}) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << "oversample " << oversample << (inPlace ? " in place" : ""));
            PreampInstance instance{kRate};
            instance.Activate();
            instance.PostParameterChange(kOversample, oversample);
            instance.PostBypass(true);
            const std::vector<float> output = Play(instance, input, 100, inPlace);
            EXPECT_TRUE(instance.Bypassed());
            const auto latency = static_cast<std::size_t>(instance.Latency());
            // Past the crossfade every sample is the input `latency` frames earlier.
            for (std::size_t i = BypassMix::RampFrames; i < input.size(); ++i)
                ASSERT_EQ(output[i], input[i - latency]) << "frame " << i;
        }
    }
}

TEST(PreampBypass, SwitchesAtItsFrameWithACrossfadeAndBackToTheEffectsBits) {
    const std::vector<float> input = PluckedSignal(4096, 0.5);
    PreampInstance reference{kRate};
    reference.Activate();
    const std::vector<float> wet = Play(reference, input, 4096, false);
    const auto latency = static_cast<std::size_t>(reference.Latency());

    constexpr std::uint32_t switchAt = 300;
    PreampInstance instance{kRate};
    instance.Activate();
    const TimedParameterChange on{PreampInstance::BypassId, 1.0, switchAt};
    const std::vector<float> output = Play(instance, input, 4096, false, {&on, 1});
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (i < switchAt) {
            ASSERT_EQ(output[i], wet[i]) << "frame " << i;
            continue;
        }
        const float dry = input[i - latency];
        if (i >= switchAt + BypassMix::RampFrames) {
            ASSERT_EQ(output[i], dry) << "frame " << i;
        } else {
            // On the way, each sample lies between the two signals.
            ASSERT_GE(output[i], std::min(wet[i], dry)) << "frame " << i;
            ASSERT_LE(output[i], std::max(wet[i], dry)) << "frame " << i;
        }
    }

    // Back from bypass, once the crossfade is over, the effect's own output.
    const TimedParameterChange off{PreampInstance::BypassId, 0.0, 0};
    const std::vector<float> after = Play(instance, input, 4096, false, {&off, 1});
    const std::vector<float> wetAfter = Play(reference, input, 4096, false);
    EXPECT_FALSE(instance.Bypassed());
    for (std::size_t i = BypassMix::RampFrames; i < after.size(); ++i)
        ASSERT_EQ(after[i], wetAfter[i]) << "frame " << i;
}

}  // namespace
