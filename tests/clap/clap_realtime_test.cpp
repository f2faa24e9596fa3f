// SPDX-License-Identifier: GPL-3.0-or-later
// The audio-thread calls are real-time safe: after the first block, process
// with value events in every block (oversampling through every setting),
// flush while active and reset allocate nothing and make no system call. A
// program of its own, since it replaces the global allocation functions to
// count them (exported, so that the loaded plug-in uses them too).
#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClapFixture.h"
#include "RealtimeProbes.h"
#include "SanitizerBuild.h"
#include "UserCabinetState.h"

namespace {

constexpr std::uint32_t MaxBlock = 4096;
constexpr std::uint32_t BlockSizes[] = {1, 333, MaxBlock, 64, 7, 512};
constexpr std::size_t EventsPerBlock = 3;

// The host side of a block, made before the audio thread runs it.
class PreparedBlocks {
public:
    PreparedBlocks() : left(MaxBlock, 0.25f), right(MaxBlock, -0.25f) {
        events.ctx = this;
        events.size = [](const clap::InputEvents*) { return static_cast<std::uint32_t>(EventsPerBlock); };
        events.get = [](const clap::InputEvents* list, std::uint32_t index) -> const clap::EventHeader* {
            return &static_cast<PreparedBlocks*>(list->ctx)->values[index].header;
        };
        output.tryPush = [](const clap::OutputEvents*, const clap::EventHeader*) { return true; };
        for (clap::EventParamValue& value : values) {
            value.header = {sizeof value, 0, clap::CoreEventSpaceId, clap::EventParamValueType, 0};
            value.noteId = -1;
            value.portIndex = value.channel = value.key = -1;
        }
    }

    // Each block changes the oversampling, the gain and the stages at frames inside it.
    void Run(const clap::Plugin& plugin, int round) {
        for (std::uint32_t frames : BlockSizes) {
            values[0].paramId = 9;
            values[0].value = round % 4;
            values[1].header.time = frames / 2;
            values[1].paramId = 2;
            values[1].value = 0.2 + 0.1 * (round % 5);
            values[2].header.time = frames - 1;
            values[2].paramId = 3;
            values[2].value = 5 + round % 6;
            float* channelsIn[2] = {left.data(), right.data()};
            clap::AudioBuffer buffer{};
            buffer.data32 = channelsIn;
            buffer.channelCount = 2;
            clap::Process block{};
            block.steadyTime = -1;
            block.framesCount = frames;
            block.audioInputs = &buffer;
            block.audioOutputs = &buffer;
            block.audioInputsCount = block.audioOutputsCount = 1;
            block.inEvents = &events;
            block.outEvents = &output;
            plugin.process(&plugin, &block);
            ++round;
        }
        const auto* params = static_cast<const clap::PluginParams*>(plugin.getExtension(&plugin, clap::ExtParams));
        params->flush(&plugin, &events, &output);
        plugin.reset(&plugin);
    }

private:
    std::vector<float> left;
    std::vector<float> right;
    std::array<clap::EventParamValue, EventsPerBlock> values{};
    clap::InputEvents events{};
    clap::OutputEvents output{};
};

class ClapAudioThreadAfterWarmUp : public ClapFixture {
protected:
    void SetUp() override {
        ClapFixture::SetUp();
        ASSERT_TRUE(instance->Activate(48000.0, MaxBlock));
        host.SetAudioThread(std::this_thread::get_id());
        ASSERT_TRUE(instance->Plugin().startProcessing(&instance->Plugin()));
        blocks.Run(instance->Plugin(), 0);
    }
    void TearDown() override {
        instance->Plugin().stopProcessing(&instance->Plugin());
        host.SetAudioThread({});
        ClapFixture::TearDown();
    }

    PreparedBlocks blocks;
};

TEST_F(ClapAudioThreadAfterWarmUp, AllocatesNothing) {
    if (kAddressSanitizerBuild) GTEST_SKIP() << "the address sanitizer brings allocation functions of its own";
    allocationsSeen = 0;
    countingAllocations = true;
    for (int round = 0; round < 8; ++round) blocks.Run(instance->Plugin(), round);
    countingAllocations = false;
    EXPECT_EQ(allocationsSeen.load(), 0);
    EXPECT_TRUE(host.LogLines().empty());
}

// A state carrying the user's cabinet, loaded while active: its cabinet is
// taken on the main thread, and the block that takes its settings allocates
// nothing.
TEST_F(ClapAudioThreadAfterWarmUp, TakesAStateWithACabinetWithoutAllocating) {
    if (kAddressSanitizerBuild) GTEST_SKIP() << "the address sanitizer brings allocation functions of its own";
    ASSERT_TRUE(instance->Load(StateWithUserCabinet()));
    allocationsSeen = 0;
    countingAllocations = true;
    for (int round = 0; round < 2; ++round) blocks.Run(instance->Plugin(), round);
    countingAllocations = false;
    EXPECT_EQ(allocationsSeen.load(), 0);
}

TEST_F(ClapAudioThreadAfterWarmUp, MakesNoSystemCall) {
    if (kAddressSanitizerBuild || kThreadSanitizerBuild) {
        GTEST_SKIP() << "sanitizer runtimes make system calls of their own";
    }
    ASSERT_EQ(RunWithoutSystemCalls([] { syscall(SYS_getpid); }), ChildEnd::Killed);
    const ChildEnd end = RunWithoutSystemCalls([this] {
        for (int round = 0; round < 8; ++round) blocks.Run(instance->Plugin(), round);
    });
    if (end == ChildEnd::NoStrictMode) GTEST_SKIP() << "strict seccomp is not available here";
    EXPECT_EQ(end, ChildEnd::Finished);
}

}  // namespace
