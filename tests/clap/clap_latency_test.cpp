// SPDX-License-Identifier: GPL-3.0-or-later
// The latency follows Oversample (0, 3, 4, 5 samples); a change while active
// asks the host for a restart, and the new latency is announced inside the
// next activation, where the format allows it.
#include <cmath>
#include <vector>

#include "ClapFixture.h"

namespace {

using ClapLatency = ClapFixture;

TEST_F(ClapLatency, EachOversampleSettingReportsItsLatency) {
    const std::uint32_t expected[] = {0, 3, 4, 5};
    for (std::uint32_t setting = 0; setting < 4; ++setting) {
        SCOPED_TRACE(setting);
        instance->Flush({{0, 9, static_cast<double>(setting)}});
        ASSERT_TRUE(instance->Activate(48000.0, 512));
        EXPECT_EQ(instance->Latency(), expected[setting]);
        instance->Deactivate();
    }
    EXPECT_EQ(host.latencyAnnouncementsOutsideActivate, 0);
    EXPECT_EQ(host.restartRequests.load(), 0);
}

TEST_F(ClapLatency, ChangeWhileActiveAsksForARestartAndIsAnnouncedInActivate) {
    ASSERT_TRUE(instance->Activate(48000.0, 512));
    const std::uint32_t before = instance->Latency();
    const int announced = host.latencyAnnouncements;
    std::vector<float> left(64, 0.1f), right(64, 0.1f);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {left.data(), right.data()};
    ASSERT_EQ(instance->Process(in, out, 64, {{10, 9, 0}}), clap::ProcessContinue);
    EXPECT_EQ(host.restartRequests.load(), 1);
    // Asked once, however many blocks run before the host restarts.
    ASSERT_EQ(instance->Process(in, out, 64), clap::ProcessContinue);
    EXPECT_EQ(host.restartRequests.load(), 1);

    instance->Deactivate();
    ASSERT_TRUE(instance->Activate(48000.0, 512));
    EXPECT_EQ(host.latencyAnnouncements, announced + 1);
    EXPECT_EQ(host.latencyAnnouncementsOutsideActivate, 0);
    EXPECT_NE(instance->Latency(), before);
    EXPECT_EQ(instance->Latency(), 0u);

    // A setting that keeps the latency needs no restart.
    ASSERT_EQ(instance->Process(in, out, 64, {{0, 2, 0.3}}), clap::ProcessContinue);
    EXPECT_EQ(host.restartRequests.load(), 1);
}

// Hosts written for older rules restart the plug-in when told of a new
// latency, from inside the activation that told them: that activation and
// the nested one both succeed, and the latency is announced once.
TEST_F(ClapLatency, HostThatReactivatesOnTheAnnouncementIsAnsweredOnce) {
    const clap::Plugin& plugin = instance->Plugin();
    int reactivations = 0;
    host.onLatencyChanged = [&] {
        ++reactivations;
        plugin.deactivate(&plugin);
        EXPECT_TRUE(plugin.activate(&plugin, 48000.0, 1, 512));
        // Activated twice over, at the same rate.
        EXPECT_TRUE(plugin.activate(&plugin, 48000.0, 1, 512));
        EXPECT_FALSE(plugin.activate(&plugin, 44100.0, 1, 512));
    };
    ASSERT_TRUE(instance->Activate(48000.0, 512));
    EXPECT_EQ(reactivations, 1);
    EXPECT_EQ(host.latencyAnnouncements, 1);
    EXPECT_EQ(instance->Latency(), 5u);
    host.onLatencyChanged = nullptr;
}

// Another sample rate at activation keeps every setting, the bypass too.
TEST_F(ClapLatency, ActivationAtAnotherRateKeepsTheSettings) {
    instance->Flush({{0, 8, 7.5}, {0, 9, 2}, {0, 100, 1}});
    const std::optional<std::vector<unsigned char>> before = instance->Save();
    ASSERT_TRUE(instance->Activate(96000.0, 512));
    EXPECT_EQ(instance->Save(), before);
    EXPECT_EQ(instance->Value(100), 1.0) << "the bypass stays on";
    EXPECT_EQ(instance->Latency(), 4u);
    instance->Deactivate();
    EXPECT_FALSE(instance->Activate(0.0, 512));
    EXPECT_FALSE(instance->Activate(std::nan(""), 512));
}

}  // namespace
