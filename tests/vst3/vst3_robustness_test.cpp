// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a host gets wrong, the module answers with the format's error
// result and stays usable: calls out of order, unusable setups, blocks with
// missing or short buffers, frame counts past the setup, an unknown sample
// size, queues for ids it does not have and values that are not numbers.
// No answer is a crash, and no output is NaN.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Vst3Host.h"
#include "effect/PreampParameters.h"

namespace {

using namespace vst3host;

// GoogleTest builds a new fixture for each test, so a plugin left active or with moved parameters
// in one test does not reach the next.
class Vst3Robustness : public ::testing::Test {
protected:
    // Whether the first `frames` samples are all numbers.
    static bool AllFinite(const std::vector<float>& samples, std::size_t frames) {
        // The caller keeps frames within samples.size(), since nothing here checks it. The output
        // buffers hold 4096 samples, the largest count passed.
        for (std::size_t i = 0; i < frames; ++i)
            if (!std::isfinite(samples[i])) return false;
        return true;
    }

    // Declared before plugin, which is built from module.factory and, members being destroyed in
    // reverse order, goes away before the module does.
    Module module{GROMBLER_VST3_MODULE};
    Instance plugin{module.factory};
    std::vector<float> left = std::vector<float>(4096, 0.25f), right = std::vector<float>(4096, -0.25f);
    // The outputs start as NaN, so a block that reports success without writing them fails
    // AllFinite.
    std::vector<float> outLeft = std::vector<float>(4096, NAN), outRight = std::vector<float>(4096, NAN);
    // These point into the vectors' storage, so they stay below them in the class, and no test may
    // resize the vectors. Refilling them in place is fine.
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
};

TEST_F(Vst3Robustness, CallsOutOfOrderAreRefused) {
    ASSERT_TRUE(plugin.initialized);
    EXPECT_EQ(plugin.process(in, out, 64), kNotInitialized) << "process before setup";
    EXPECT_EQ(plugin.component->setActive(1), kNotInitialized) << "activation before setup";
    ASSERT_TRUE(plugin.start(48000, 512, kSample32));
    // start() has already activated the component, so this is the second activation, and it must
    // be harmless rather than an error.
    EXPECT_EQ(plugin.component->setActive(1), kResultOk) << "activation twice";
    // This setup would be usable by itself, so only the active state can be the reason to refuse
    // it. The 512-frame block that follows shows the earlier setup still stands.
    ProcessSetup setup{kRealtime, kSample32, 1024, 44100};
    EXPECT_NE(plugin.processor->setupProcessing(&setup), kResultOk) << "setup while active";
    EXPECT_EQ(plugin.process(in, out, 512), kResultOk);
    plugin.stop();
    EXPECT_EQ(plugin.component->setActive(0), kResultOk) << "deactivation twice";
    EXPECT_EQ(plugin.process(in, out, 64), kNotInitialized) << "process after deactivation";
    // The plugin is inactive here, yet the answer is kInvalidArgument and not kNotInitialized: the
    // null check has to come before the state check.
    EXPECT_EQ(plugin.processor->process(nullptr), kInvalidArgument);
}

TEST_F(Vst3Robustness, UnusableSetupsAreRefused) {
    ASSERT_TRUE(plugin.initialized);
    const double inf = std::numeric_limits<double>::infinity();
    // Each row spoils one field and keeps the others usable: four bad sample rates, then three bad
    // block lengths (1 << 30 is 1073741824 frames, still a positive int32), then a bad sample
    // size.
    const ProcessSetup setups[] = {
        {kRealtime, kSample32, 512, 0},
        {kRealtime, kSample32, 512, -48000},
        {kRealtime, kSample32, 512, std::nan("")},
        {kRealtime, kSample32, 512, inf},
        {kRealtime, kSample32, 0, 48000},
        {kRealtime, kSample32, -1, 48000},
        {kRealtime, kSample32, 1 << 30, 48000},
        {kRealtime, 2, 512, 48000},
    };
    // Copied by value because the array is const and setupProcessing takes a pointer to a setup it
    // may write to.
    for (ProcessSetup setup : setups) EXPECT_EQ(plugin.processor->setupProcessing(&setup), kInvalidArgument);
    EXPECT_EQ(plugin.processor->setupProcessing(nullptr), kInvalidArgument);
    // Same answer as with no setup at all, so a refused setup must not be kept, even in part.
    EXPECT_EQ(plugin.component->setActive(1), kNotInitialized) << "no usable setup was given";
}

TEST_F(Vst3Robustness, BadBlocksGetTheErrorResultAndNoNaN) {
    ASSERT_TRUE(plugin.start(48000, 512, kSample32));
    // One frame past the setup's 512. The buffers hold 4096 samples, so the count alone is at
    // fault.
    EXPECT_EQ(plugin.process(in, out, 513), kInvalidArgument) << "more frames than the setup allows";
    EXPECT_EQ(plugin.process(in, out, -1), kInvalidArgument);
    // Pointers to double select 64-bit samples in the process helper, while start() agreed on
    // kSample32.
    double* wide[2] = {nullptr, nullptr};
    EXPECT_EQ(plugin.process(wide, wide, 64), kInvalidArgument) << "another sample size than the setup's";

    // Buffers a host left out.
    AudioBusBuffers inBus{2, 0, {in}};
    AudioBusBuffers outBus{2, 0, {out}};
    // Two ways of having no channels: nullBus claims two channels whose pointers are null, while
    // emptyBus claims zero and has no pointer array either.
    float* nullChannels[2] = {nullptr, nullptr};
    AudioBusBuffers nullBus{2, 0, {nullChannels}};
    AudioBusBuffers monoOut{1, 0, {out}};
    AudioBusBuffers emptyBus{0, 0, {nullptr}};
    // A missing input is tolerated and a missing output is not. The first four rows must succeed,
    // the mono output included; the last three leave nowhere to write and must be refused.
    const struct {
        const char* what;
        int32 numInputs;
        AudioBusBuffers* inputs;
        int32 numOutputs;
        AudioBusBuffers* outputs;
        tresult expected;
    } cases[] = {
        {"no input bus", 0, nullptr, 1, &outBus, kResultOk},
        {"null input channels", 1, &nullBus, 1, &outBus, kResultOk},
        {"zero input channels", 1, &emptyBus, 1, &outBus, kResultOk},
        {"one output channel", 1, &inBus, 1, &monoOut, kResultOk},
        {"no output bus", 1, &inBus, 0, nullptr, kInvalidArgument},
        {"null output channels", 1, &inBus, 1, &nullBus, kInvalidArgument},
        {"zero output channels", 1, &inBus, 1, &emptyBus, kInvalidArgument},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Value-initialised, so whatever a row does not set, such as the parameter changes, is
        // null or zero.
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = 256;
        data.numInputs = bad.numInputs;
        data.inputs = bad.inputs;
        data.numOutputs = bad.numOutputs;
        data.outputs = bad.outputs;
        // Cleared for each row because a refused block need not write anything, and the NaN the
        // buffer was built with would then fail the check below.
        std::fill(outLeft.begin(), outLeft.end(), 0.0f);
        EXPECT_EQ(plugin.processor->process(&data), bad.expected);
        EXPECT_TRUE(AllFinite(outLeft, 256));
    }
    // Still working afterwards.
    EXPECT_EQ(plugin.process(in, out, 512), kResultOk);
    EXPECT_TRUE(AllFinite(outLeft, 512));
}

TEST_F(Vst3Robustness, QueuesForUnknownIdsAndValuesNotNumbersChangeNothing) {
    ASSERT_TRUE(plugin.start(48000, 512, kSample32));
    const std::vector<unsigned char> before = plugin.state();
    ParamChanges changes;
    // Ids count from 0, so the table's size is the first id past its end.
    changes.add(static_cast<ParamID>(PreampParameters.size()), 0, 0.5);
    changes.add(0x7FFFFFFF, 5, 0.5);
    changes.add(kNoParamId, 5, 0.5);
    // Ids 2 and 3 do exist; here it is the value that must be ignored, while the block itself
    // still succeeds.
    changes.add(2, 7, std::nan(""));
    changes.add(3, 9, std::numeric_limits<double>::infinity());
    changes.add(8, 1000000, 0.75);  // past the block: holds from its last frame
    ASSERT_EQ(plugin.process(in, out, 512, &changes), kResultOk);
    EXPECT_TRUE(AllFinite(outLeft, 512));
    std::vector<unsigned char> after = plugin.state();
    // Only Output (slider 16, float 16 of the chunk) moved.
    ASSERT_EQ(after.size(), before.size());
    // Four bytes make one float, so i / 4 is the float's index: bytes 64 to 67 give 16 and are
    // skipped, byte 68 gives 17 and is compared.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i / 4 != 16) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // Proves the comparison above has teeth: the one valid change in the same block did reach the
    // state.
    EXPECT_NE(std::vector<unsigned char>(after.begin() + 64, after.begin() + 68),
              std::vector<unsigned char>(before.begin() + 64, before.begin() + 68));
}

TEST_F(Vst3Robustness, ChangesWithoutAudioStillApply) {
    ASSERT_TRUE(plugin.start(48000, 512, kSample32));
    ParamChanges changes;
    changes.add(2, 0, 0.25);
    // Zero frames and no buses. With 256 frames a missing output bus is an error, but with none to
    // write the call must succeed and take the changes.
    ProcessData flush{};
    flush.symbolicSampleSize = kSample32;
    flush.inputParameterChanges = &changes;
    ASSERT_EQ(plugin.processor->process(&flush), kResultOk);
    // A fresh instance has never seen the change, so a value of 0.25 in its controller can only
    // have come through the saved state.
    Instance other(module.factory);
    ASSERT_EQ(other.load(plugin.state()), kResultOk);
    EXPECT_NEAR(other.controller->getParamNormalized(2), 0.25, 1e-6);
}

TEST_F(Vst3Robustness, ManyPointsEndOnTheLastValue) {
    // The setup allows 4096 frames so that all 4000 offsets, 0 to 3999, fall inside one block.
    ASSERT_TRUE(plugin.start(48000, 4096, kSample32));
    ParamChanges changes;
    // The last point is k = 3999, which is odd, so parameter 2 must end on 0.2 and parameter 5,
    // below, on 0.3.
    for (int32 k = 0; k < 4000; ++k) changes.add(2, k, (k % 2) != 0 ? 0.2 : 0.9);
    for (int32 k = 0; k < 4000; ++k) changes.add(5, k, (k % 2) != 0 ? 0.3 : 0.8);
    ASSERT_EQ(plugin.process(in, out, 4096, &changes), kResultOk);
    EXPECT_TRUE(AllFinite(outLeft, 4096));
    Instance other(module.factory);
    ASSERT_EQ(other.load(plugin.state()), kResultOk);
    // The 0.2 taken to a range that starts at 0.1 and is 0.9 wide, and back: 0.1 + 0.18 = 0.28,
    // then 0.18 / 0.9 = 0.2.
    EXPECT_NEAR(other.controller->getParamNormalized(2), (0.1 + 0.9 * 0.2 - 0.1) / 0.9, 1e-6);
    EXPECT_NEAR(other.controller->getParamNormalized(5), 0.3, 1e-6);
}

}  // namespace
