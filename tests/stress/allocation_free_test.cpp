// After its first block, processing allocates nothing and makes no system
// call: at every oversampling setting, in both precisions, whatever the block
// size up to the announced maximum. Allocations are counted by replacing the
// global allocation functions of this program; system calls are refused by
// the kernel (strict seccomp) in a child process.
#include "HostedPlugin.h"
#include "SanitizerBuild.h"
#include "effect/cabinet/CabinetStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "RealtimeProbes.h"

namespace {

constexpr int kMaxBlockSize = 4096;
// Block sizes after the warm-up block: single frames, odd sizes, the maximum.
constexpr int kBlockSizes[] = {1, 333, kMaxBlockSize, 64, 7, 512};

using ProcessingCase = std::tuple<int, bool>;

class ProcessingAfterWarmUp : public testing::TestWithParam<ProcessingCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin.created());
        plugin.start(44100.0f, kMaxBlockSize);
        plugin.setParameter(kOversample, OversampleSetting(std::get<0>(GetParam())));
        NoiseSource noise(17);
        for (auto* channel : {&singles.inputLeft, &singles.inputRight}) FillWithNoise(*channel, noise);
        for (auto* channel : {&doubles.inputLeft, &doubles.inputRight}) FillWithNoise(*channel, noise);
        processBlock(512);
    }

    void processBlock(int frames) {
        if (std::get<1>(GetParam()))
            plugin.process(doubles.inputs(), doubles.outputs(), frames);
        else
            plugin.process(singles.inputs(), singles.outputs(), frames);
    }

    void processEveryBlockSize() {
        for (const int frames : kBlockSizes) processBlock(frames);
    }

    HostedPlugin plugin;
    StereoBuffers<float> singles{kMaxBlockSize};
    StereoBuffers<double> doubles{kMaxBlockSize};
};

TEST_P(ProcessingAfterWarmUp, AllocatesNothing) {
    allocationsSeen = 0;
    countingAllocations = true;
    processEveryBlockSize();
    countingAllocations = false;
    EXPECT_EQ(allocationsSeen.load(), 0);
}

TEST_P(ProcessingAfterWarmUp, MakesNoSystemCall) {
    if (kAddressSanitizerBuild || kThreadSanitizerBuild)
        GTEST_SKIP() << "sanitizer runtimes make system calls of their own";
    // The fixture must be able to see a system call at all; where the kernel
    // offers no strict mode, nothing here can be seen.
    const ChildEnd probe = RunWithoutSystemCalls([] { syscall(SYS_getpid); });
    if (probe == ChildEnd::NoStrictMode) GTEST_SKIP() << "strict seccomp is not available here";
    ASSERT_EQ(probe, ChildEnd::Killed);

    EXPECT_EQ(RunWithoutSystemCalls([this] { processEveryBlockSize(); }), ChildEnd::Finished);
}

INSTANTIATE_TEST_SUITE_P(OversamplingAndPrecision, ProcessingAfterWarmUp,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Bool()),
                         [](const testing::TestParamInfo<ProcessingCase>& info) {
                             return "Oversample" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_Double" : "_Single");
                         });

// The cabinet stage on the audio thread: taking a new response, its
// crossfade, equal channels that part, and blocks of every size, with the
// response built on this (control) thread beforehand.
class CabinetOnTheAudioThread : public testing::Test {
protected:
    void SetUp() override {
        NoiseSource noise(5);
        FillWithNoise(left, noise);
        right = left;
        stage.Use(Response(4800), 48000);
        play();  // the first response, taken without a crossfade
        stage.Use(Response(24000), 48000);
    }

    static std::vector<float> Response(std::size_t length) {
        std::vector<float> response(length);
        for (std::size_t i = 0; i < length; ++i)
            response[i] = static_cast<float>(std::exp(-5.0 * static_cast<double>(i) / length) * std::cos(0.1 * i));
        return response;
    }

    void play() {
        for (const int frames : kBlockSizes) stage.Process(left.data(), right.data(), frames);
        right[0] += 0.5;  // the channels part
        for (const int frames : kBlockSizes) stage.Process(left.data(), right.data(), frames);
    }

    CabinetStage stage;
    std::vector<double> left = std::vector<double>(kMaxBlockSize);
    std::vector<double> right;
};

TEST_F(CabinetOnTheAudioThread, AllocatesNothing) {
    allocationsSeen = 0;
    countingAllocations = true;
    play();
    countingAllocations = false;
    EXPECT_EQ(allocationsSeen.load(), 0);
}

TEST_F(CabinetOnTheAudioThread, MakesNoSystemCall) {
    if (kAddressSanitizerBuild || kThreadSanitizerBuild)
        GTEST_SKIP() << "sanitizer runtimes make system calls of their own";
    const ChildEnd probe = RunWithoutSystemCalls([] { syscall(SYS_getpid); });
    if (probe == ChildEnd::NoStrictMode) GTEST_SKIP() << "strict seccomp is not available here";
    ASSERT_EQ(probe, ChildEnd::Killed);

    EXPECT_EQ(RunWithoutSystemCalls([this] { play(); }), ChildEnd::Finished);
}

}  // namespace
