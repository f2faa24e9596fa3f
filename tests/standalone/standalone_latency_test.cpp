// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's latency at each Oversample setting is what grombler's ports
// report to JACK: on the outputs' capture side and the input's playback side,
// so that the server and other clients can compensate.
#include "StandaloneHarness.h"

#include <chrono>
#include <thread>

namespace {

struct LatencyCase {
    const char* oversample;
    jack_nframes_t latency;
};

const LatencyCase LatencyCases[] = {{"Off", 0}, {"2x", 3}, {"4x", 4}, {"8x", 5}};

class PortLatency : public StandaloneTest, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(PortLatency, PortsCarryTheEffectsLatency) {
    const LatencyCase& expected = GetParam();
    const std::filesystem::path preset = SavePreset("oversample", {std::string("Oversample=") + expected.oversample});
    const auto grombler = StartGrombler({"--no-connect", "--load-preset", preset.string()});
    jack_client_t* tester = server->Open("tester");
    ASSERT_NE(tester, nullptr);
    ASSERT_TRUE(WaitUntilRunning()) << Log();

    // The effect reports its latency with its first blocks; JACK then asks again.
    jack_latency_range_t capture{}, playback{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        jack_port_get_latency_range(jack_port_by_name(tester, "grombler:out_right"), JackCaptureLatency, &capture);
        jack_port_get_latency_range(jack_port_by_name(tester, "grombler:in"), JackPlaybackLatency, &playback);
    } while ((capture.min != expected.latency || playback.min != expected.latency) &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(capture.min, expected.latency);
    EXPECT_EQ(capture.max, expected.latency);
    EXPECT_EQ(playback.min, expected.latency);
    EXPECT_EQ(playback.max, expected.latency);
    jack_client_close(tester);
    EXPECT_EQ(Stop(*grombler), 0) << Log();
}

INSTANTIATE_TEST_SUITE_P(Oversample, PortLatency, ::testing::ValuesIn(LatencyCases),
                         [](const auto& info) { return std::string("Oversample") + info.param.oversample; });

}  // namespace
