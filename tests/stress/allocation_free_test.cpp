// SPDX-License-Identifier: GPL-3.0-or-later
// After its first block, processing allocates nothing and makes no system
// call: at every oversampling setting, in both precisions, whatever the block
// size up to the announced maximum. Allocations are counted by replacing the
// global allocation functions of this program; system calls are refused by
// the kernel (strict seccomp) in a child process.
#include "HostedPlugin.h"
#include "SanitizerBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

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

}  // namespace
