// The latency follows Oversample (0, 3, 4 and 5 samples for Off to 8x), and a
// change is announced to the host from its UI thread, by the run-loop timer
// or the next controller call, so that it restarts the component and reads
// the new value after activating it again.
#include <gtest/gtest.h>

#include "Vst3Host.h"

namespace {

using namespace vst3host;

void SetOversample(Instance& plugin, double normalised) {
    ParamChanges changes;
    changes.add(9, 3, normalised);
    float silence[16] = {};
    float out[2][16];
    float* in[2] = {silence, silence};
    float* outs[2] = {out[0], out[1]};
    ASSERT_EQ(plugin.process(in, outs, 16, &changes), kResultOk);
}

bool RestartedForLatency(const RecordingHandler& handler) {
    for (int32 flags : handler.restarts)
        if ((flags & RestartFlag::kLatencyChanged) != 0) return true;
    return false;
}

const struct {
    double oversample;
    uint32 latency;
} kSettings[] = {{0.0, 0}, {1.0 / 3, 3}, {2.0 / 3, 4}, {1.0, 5}};

TEST(Vst3Latency, IsKnownOnceActive) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    EXPECT_EQ(plugin.processor->getLatencySamples(), 5u);  // 8x by default
}

TEST(Vst3Latency, ChangeIsAnnouncedByTheRunLoopTimerAndReadAfterRestart) {
    Module module(GROMBLER_VST3_MODULE);
    // The host's objects outlive the instance that holds them.
    ManualRunLoop loop;
    RecordingHandler handler;
    Instance plugin(module.factory, &loop);
    ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    ASSERT_EQ(loop.timers.size(), 1u);
    for (const auto& setting : kSettings) {
        SCOPED_TRACE(setting.latency);
        const uint32 before = plugin.processor->getLatencySamples();
        handler.restarts.clear();
        SetOversample(plugin, setting.oversample);
        loop.fireTimers();
        EXPECT_EQ(RestartedForLatency(handler), before != setting.latency);
        // What the host does on that restart.
        plugin.stop();
        ASSERT_TRUE(plugin.start(48000, 64, kSample32));
        EXPECT_EQ(plugin.processor->getLatencySamples(), setting.latency);
        handler.restarts.clear();
        loop.fireTimers();
        EXPECT_FALSE(RestartedForLatency(handler)) << "announced twice";
    }
}

TEST(Vst3Latency, WithoutARunLoopTheControllerAnnouncesIt) {
    Module module(GROMBLER_VST3_MODULE);
    RecordingHandler handler;
    Instance plugin(module.factory);
    ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    SetOversample(plugin, 0.0);
    // The host shows the automated value on its UI thread.
    ASSERT_EQ(plugin.controller->setParamNormalized(9, 0.0), kResultOk);
    EXPECT_TRUE(RestartedForLatency(handler));
    EXPECT_EQ(plugin.processor->getLatencySamples(), 5u) << "the running oversampling stays until the restart";
    plugin.stop();
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    EXPECT_EQ(plugin.processor->getLatencySamples(), 0u);
}

TEST(Vst3Latency, TimerIsUnregisteredAtTerminate) {
    Module module(GROMBLER_VST3_MODULE);
    ManualRunLoop loop;
    {
        Instance plugin(module.factory, &loop);
        ASSERT_TRUE(plugin.initialized);
        EXPECT_EQ(loop.timers.size(), 1u);
    }
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(loop.references, 1) << "the run loop was not released";
}

}  // namespace
