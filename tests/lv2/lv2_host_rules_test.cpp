// The host's restart: after audio has run, deactivate and activate must
// reset every state that depends on the history, so the next signal comes out
// bit for bit as from a fresh instance with the same port values.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RawLv2Host.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kBlock = 256;

std::vector<float> noise(std::size_t frames, std::uint32_t seed) {
    std::vector<float> samples(frames);
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
    }
    return samples;
}

// The signal through the instance in blocks; the left output.
std::vector<float> runThrough(RawLv2Instance& instance, const std::vector<float>& input) {
    std::vector<float> out;
    for (std::size_t at = 0; at < input.size(); at += kBlock) {
        const std::vector<float> block(input.begin() + static_cast<std::ptrdiff_t>(at),
                                       input.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        const std::vector<float> heard = instance.Run(block);
        out.insert(out.end(), heard.begin(), heard.end());
    }
    return out;
}

void setSession(RawLv2Instance& instance) {
    for (std::uint32_t k = 0; k < RawLv2Instance::kControlCount; ++k)
        instance.Control(k) = static_cast<float>(PreampParameters[k].defaultValue);
    instance.Control(2) = 0.9f;
    instance.Control(3) = 10.0f;
    instance.Control(7) = 0.75f;
}

TEST(Lv2HostRules, DeactivateAndActivateSoundLikeAFreshInstance) {
    RawLv2Host host(GROMBLER_LV2_DSP);
    const std::vector<float> before = noise(kBlock * 94, 3);
    const std::vector<float> after = noise(kBlock * 94, 4);
    RawLv2Instance fresh(host, kRate, kBlock);
    ASSERT_TRUE(fresh.Valid());
    setSession(fresh);
    const std::vector<float> expected = runThrough(fresh, after);

    RawLv2Instance restarted(host, kRate, kBlock);
    ASSERT_TRUE(restarted.Valid());
    setSession(restarted);
    runThrough(restarted, before);
    restarted.Deactivate();
    restarted.Activate();
    const std::vector<float> heard = runThrough(restarted, after);
    ASSERT_EQ(heard.size(), expected.size());
    EXPECT_EQ(std::memcmp(heard.data(), expected.data(), heard.size() * sizeof(float)), 0);
    EXPECT_EQ(restarted.Latency(), fresh.Latency());
}

}  // namespace
