// SPDX-License-Identifier: GPL-3.0-or-later
// run() is hard-real-time safe, as the description promises: after the first
// block, processing with control changes in every block (each one running
// the slider section) allocates nothing and makes no system call. A program
// of its own, since it replaces the global allocation functions to count
// them (exported, so that the loaded DSP binary uses them too).
#include <vector>

#include <gtest/gtest.h>

#include "RawLv2Host.h"
#include "RealtimeProbes.h"
#include "SanitizerBuild.h"

namespace {

constexpr std::uint32_t kMaxBlock = 4096;
constexpr std::uint32_t kBlockSizes[] = {1, 333, kMaxBlock, 64, 7, 512};

// A new value for every control in turn, oversampling through all four
// settings, so that each block applies a change.
constexpr float kChanges[][2] = {{9, 0},    {0, 12.5f}, {1, -3},   {2, 0.3f}, {3, 6}, {4, 0}, {4, 1},
                                 {5, 0.9f}, {6, 0.1f},  {7, 0.7f}, {8, 9.5f}, {9, 1}, {9, 2}, {9, 3}};

class Lv2RunAfterWarmUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(instance.Valid());
        for (std::uint32_t k = 0; k < RawLv2Instance::kControlCount; ++k) {
            instance.Control(k) = static_cast<float>(PreampParameters[k].defaultValue);
        }
        std::vector<float> input(kMaxBlock);
        for (std::size_t i = 0; i < input.size(); ++i) {
            input[i] = static_cast<float>((i * 7919 % 2000) / 1000.0 - 1.0) * 0.5f;
        }
        instance.Run(input);
    }

    // Blocks of every size, each after one control change.
    void runWithChanges() {
        std::size_t change = 0;
        for (std::uint32_t frames : kBlockSizes) {
            for (int i = 0; i < 2; ++i, ++change) {
                const auto& [control, value] = kChanges[change % std::size(kChanges)];
                instance.Control(static_cast<std::uint32_t>(control)) = value;
                instance.RunInPlace(frames);
            }
        }
    }

    RawLv2Host host{GROMBLER_LV2_DSP};
    RawLv2Instance instance{host, 48000.0, kMaxBlock};
};

TEST_F(Lv2RunAfterWarmUp, AllocatesNothing) {
    if (kAddressSanitizerBuild) {
        GTEST_SKIP() << "the address sanitizer brings allocation functions of its own";
    }
    allocationsSeen = 0;
    countingAllocations = true;
    runWithChanges();
    countingAllocations = false;
    EXPECT_EQ(allocationsSeen.load(), 0);
}

TEST_F(Lv2RunAfterWarmUp, MakesNoSystemCall) {
    if (kAddressSanitizerBuild || kThreadSanitizerBuild) {
        GTEST_SKIP() << "sanitizer runtimes make system calls of their own";
    }
    ASSERT_EQ(RunWithoutSystemCalls([] { syscall(SYS_getpid); }), ChildEnd::Killed);
    const ChildEnd end = RunWithoutSystemCalls([this] { runWithChanges(); });
    if (end == ChildEnd::NoStrictMode) {
        GTEST_SKIP() << "strict seccomp is not available here";
    }
    EXPECT_EQ(end, ChildEnd::Finished);
}

}  // namespace
