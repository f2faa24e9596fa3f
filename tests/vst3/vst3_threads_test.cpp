// SPDX-License-Identifier: GPL-3.0-or-later
// The host's two threads at once, as the format allows: blocks with
// automation on the audio thread while the UI thread saves and restores
// states, shows values and runs the run loop's timers. A state restored while
// processing reaches the audio thread whole at a block start, a state saved
// meanwhile is always a whole chunk, the last one restored holds at the end,
// and the sound stays numbers throughout.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "Vst3Host.h"

namespace {

using namespace vst3host;

constexpr int kBlock = 256;
constexpr int kBlocks = 1500;

// A state with the given settings, made by an instance of its own.
std::vector<unsigned char> StateWith(IPluginFactory* factory, double gain, double oversample) {
    Instance maker(factory);
    EXPECT_TRUE(maker.start(48000, kBlock, kSample32));
    ParamChanges changes;
    changes.add(2, 0, gain);
    changes.add(9, 0, oversample);
    std::vector<float> silence(kBlock), out(kBlock), outRight(kBlock);
    float* in[2] = {silence.data(), silence.data()};
    float* outs[2] = {out.data(), outRight.data()};
    EXPECT_EQ(maker.process(in, outs, kBlock, &changes), kResultOk);
    return maker.state();
}

TEST(Vst3Threads, StatesRestoredWhileProcessingArriveWhole) {
    Module module(GROMBLER_VST3_MODULE);
    const std::vector<unsigned char> first = StateWith(module.factory, 0.3, 0.0);
    const std::vector<unsigned char> second = StateWith(module.factory, 0.9, 1.0);
    ASSERT_NE(first, second);
    ManualRunLoop loop;
    RecordingHandler handler;
    Instance plugin(module.factory, &loop);
    ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
    ASSERT_TRUE(plugin.start(48000, kBlock, kSample32));

    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> input = PluckedSignal(kBlock, 0.7), right = input, out(kBlock), outRight(kBlock);
        float* in[2] = {input.data(), right.data()};
        float* outs[2] = {out.data(), outRight.data()};
        ParamChanges changes;
        for (int block = 0; block < kBlocks; ++block) {
            changes.clear();
            if (block % 7 == 0) changes.add(8, block % kBlock, (block % 3) / 2.0);
            if (block % 11 == 0) changes.add(9, 5, (block % 4) / 3.0);
            if (plugin.process(in, outs, kBlock, &changes) != kResultOk) finite = false;
            for (float sample : out)
                if (!std::isfinite(sample)) finite = false;
        }
        done = true;
    });
    int restores = 0;
    while (!done) {
        const std::vector<unsigned char>& next = restores % 2 == 0 ? first : second;
        EXPECT_EQ(plugin.load(next), kResultOk);
        ++restores;
        const std::vector<unsigned char> now = plugin.state();
        EXPECT_EQ(now.size(), first.size());
        plugin.controller->setParamNormalized(5, (restores % 10) / 10.0);
        plugin.controller->getParamNormalized(2);
        loop.fireTimers();
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(restores, 0);
    // Processing over, the last state restored holds: Gain (slider 3, the
    // chunk's float 3), which no automation moved, is its.
    plugin.stop();
    const std::vector<unsigned char>& last = restores % 2 == 1 ? first : second;
    const std::vector<unsigned char> end = plugin.state();
    ASSERT_EQ(end.size(), last.size());
    EXPECT_TRUE(std::equal(end.begin() + 12, end.begin() + 16, last.begin() + 12));
}

}  // namespace
