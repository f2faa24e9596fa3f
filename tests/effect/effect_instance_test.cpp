// SPDX-License-Identifier: GPL-3.0-or-later
// The format-neutral instance every glue stands on: parameter changes posted
// from any thread or timed within a block land where they should, the
// latency is there to read with a flag that it changed, and the state is
// saved with what the next block would set and loaded whole or not at all.
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "effect/PreampInstance.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kFrames = 512;
constexpr std::uint32_t kGain = ParameterNamed("Gain").id;
constexpr std::uint32_t kOversample = ParameterNamed("Oversample").id;

// Runs blocks of a fixed signal through an instance and keeps the left output.
struct Player {
    PreampInstance instance{kRate};
    std::vector<float> input = PluckedSignal(kFrames, 0.5);
    std::vector<float> left = std::vector<float>(kFrames), right = std::vector<float>(kFrames);

    Player() { instance.Activate(); }

    std::vector<float> run(std::span<const TimedParameterChange> changes = {}) {
        const float* in[2] = {input.data(), input.data()};
        float* out[2] = {left.data(), right.data()};
        instance.Process(in, out, kFrames, changes);
        return left;
    }
};

TEST(PreampInstance, ChangesLandAtTheirFrame) {
    // A change posted before the block, or timed at its first frame, is the same.
    Player posted, timed;
    ASSERT_TRUE(posted.instance.PostParameterChange(kGain, 0.4));
    const TimedParameterChange atStart{kGain, 0.4, 0};
    EXPECT_EQ(posted.run(), timed.run({&atStart, 1}));

    // A change timed at frame 200 is the block run in two parts with the
    // change in between.
    for (const std::uint32_t offset : {1u, 200u, kFrames - 1}) {
        SCOPED_TRACE(offset);
        Player split, reference;
        const TimedParameterChange change{kGain, 0.4, offset};
        const std::vector<float> result = split.run({&change, 1});

        const float* in[2] = {reference.input.data(), reference.input.data()};
        float* out[2] = {reference.left.data(), reference.right.data()};
        reference.instance.Process(in, out, offset);
        reference.instance.PostParameterChange(kGain, 0.4);
        const float* inRest[2] = {in[0] + offset, in[1] + offset};
        float* outRest[2] = {out[0] + offset, out[1] + offset};
        reference.instance.Process(inRest, outRest, kFrames - offset);
        EXPECT_EQ(result, reference.left);
    }
}

TEST(PreampInstance, RefusesWhatNamesNoValue) {
    Player unchanged, refused;
    EXPECT_FALSE(refused.instance.PostParameterChange(static_cast<std::uint32_t>(PreampParameters.size()), 0.5));
    EXPECT_TRUE(refused.instance.PostParameterChange(kGain, std::numeric_limits<double>::quiet_NaN()));
    const TimedParameterChange timed[] = {{kGain, std::numeric_limits<double>::infinity(), 3},
                                          {static_cast<std::uint32_t>(PreampParameters.size()), 1.0, 9}};
    const std::vector<float> result = refused.run(timed);
    EXPECT_EQ(result, unchanged.run());
    for (const float sample : result) ASSERT_TRUE(std::isfinite(sample));
}

TEST(PreampInstance, LatencyIsReadWithAFlagThatItChanged) {
    Player player;
    player.run();
    const std::int32_t before = player.instance.Latency();
    player.instance.LatencyChanged();  // the first report
    EXPECT_FALSE(player.instance.LatencyChanged());

    player.instance.PostParameterChange(kOversample, 0);  // oversampling off
    player.run();
    EXPECT_NE(player.instance.Latency(), before);
    EXPECT_TRUE(player.instance.LatencyChanged());
    EXPECT_FALSE(player.instance.LatencyChanged());
    player.run();
    EXPECT_FALSE(player.instance.LatencyChanged());
}

TEST(PreampInstance, AnEmptyBlockAppliesChangesAndReportsTheirLatency) {
    // A host delivering changes without audio (as VST3 hosts do while
    // stopped) learns the latency they bring before the next audio block.
    Player player;
    player.run();
    player.instance.LatencyChanged();
    const TimedParameterChange off{kOversample, 0, 0};
    player.instance.Process(static_cast<const float* const*>(nullptr), static_cast<float* const*>(nullptr), 0,
                            {&off, 1});
    EXPECT_TRUE(player.instance.LatencyChanged());
    EXPECT_EQ(player.instance.Latency(), 0);
}

TEST(PreampInstance, DoublePrecisionFollowsTheSameChanges) {
    // The same block and changes in doubles give the float result before
    // its rounding to floats: the changes land on the same frames.
    Player single;
    PreampInstance wide(kRate);
    wide.Activate();
    const TimedParameterChange changes[] = {{kGain, 0.3, 100}, {kOversample, 1, 300}};
    const std::vector<float> narrow = single.run(changes);
    std::vector<double> input(single.input.begin(), single.input.end()), left(kFrames), right(kFrames);
    const double* in[2] = {input.data(), input.data()};
    double* out[2] = {left.data(), right.data()};
    wide.Process(in, out, kFrames, changes);
    for (std::uint32_t i = 0; i < kFrames; ++i) ASSERT_EQ(static_cast<float>(left[i]), narrow[i]) << "frame " << i;
    EXPECT_EQ(left, right);
}

TEST(PreampInstance, SaveHoldsPostedChangesAndLoadTakesAWholeChunkOnly) {
    Player applied, pending;
    applied.instance.PostParameterChange(kGain, 0.25);
    applied.run();
    pending.run();
    pending.instance.PostParameterChange(kGain, 0.25);
    const std::vector<unsigned char> saved = applied.instance.SaveState();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(pending.instance.SaveState(), saved);
    // A value the glue hands over with the next block is newer than one posted.
    Player coming;
    coming.instance.PostParameterChange(kGain, 0.75);
    const ParameterValue port{kGain, 0.25};
    EXPECT_EQ(coming.instance.SaveState({&port, 1}), saved);

    Player loaded;
    loaded.instance.PostParameterChange(kGain, 0.75);  // older than the state
    EXPECT_EQ(loaded.instance.LoadState(saved.data(), saved.size()), "");
    EXPECT_EQ(loaded.instance.SaveState(), saved);
    // It sounds as an instance given the same setting as a change.
    Player changed;
    changed.instance.PostParameterChange(kGain, 0.25);
    EXPECT_EQ(loaded.run(), changed.run());

    std::vector<unsigned char> notFinite = saved;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(notFinite.data() + 3 * sizeof(float), &nan, sizeof nan);
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* problem;
    } damaged[] = {
        {"truncated", std::vector<unsigned char>(saved.begin(), saved.end() - 4), "where"},
        {"not finite", notFinite, "not a finite number"},
        {"empty", {}, "where"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        Player player;
        const std::vector<unsigned char> before = player.instance.SaveState();
        EXPECT_NE(player.instance.LoadState(d.bytes.data(), d.bytes.size()).find(d.problem), std::string::npos);
        EXPECT_EQ(player.instance.SaveState(), before);
    }
}

// A panel or a host thread posting while the audio thread runs: the audio
// thread never waits, and a save in between holds only values that were posted.
TEST(PreampInstance, PostsAndSavesFromOtherThreadsBesideProcessing) {
    Player player;
    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running.load()) player.run();
    });
    for (int i = 0; i < 200; ++i) {
        player.instance.PostParameterChange(kGain, i % 2 == 0 ? 0.25 : 0.75);
        const std::vector<unsigned char> chunk = player.instance.SaveState();
        float gain = 0;
        std::memcpy(&gain, chunk.data() + ParameterNamed("Gain").slider * sizeof(float), sizeof gain);
        EXPECT_TRUE(gain == 1.0f || gain == 0.25f || gain == 0.75f) << gain;
    }
    running = false;
    audio.join();
    player.run();
    EXPECT_EQ(player.instance.Effect().SliderValues[ParameterNamed("Gain").slider], 0.75);
}

}  // namespace
