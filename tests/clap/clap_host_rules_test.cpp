// The format's rules on states, restarts and latency: a state's value beyond
// its control's range is held to it, a float next to the step grid comes back
// as its grid point, every restart sounds like a fresh instance, and the
// latency stays what was announced until the host activates again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ClapFixture.h"

namespace {

constexpr double Rate = 48000.0;
constexpr std::uint32_t Block = 512;
constexpr clap::Id BypassId = 100;
constexpr clap::Id OversampleId = 9;

struct Stereo {
    std::vector<float> left, right;
};

Stereo noise(std::size_t frames, std::uint32_t seed) {
    Stereo signal{std::vector<float>(frames), std::vector<float>(frames)};
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        signal.left[i] = static_cast<float>(static_cast<double>(state >> 8) / 16777216.0 - 0.5);
        signal.right[i] = 0.5f * signal.left[i] + 0.1f;
    }
    return signal;
}

// The signal in blocks, with the events given in the first block.
Stereo render(ClapTestInstance& plugin, const Stereo& input, const std::vector<ValueAt>& first = {}) {
    const std::size_t frames = input.left.size();
    Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
    for (std::size_t at = 0; at < frames; at += Block) {
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(Block, frames - at));
        const float* in[2] = {input.left.data() + at, input.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        EXPECT_EQ(plugin.Process(in, outs, count, at == 0 ? first : std::vector<ValueAt>{}), clap::ProcessContinue);
    }
    return out;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::vector<unsigned char> withSlider(std::vector<unsigned char> chunk, int slider, float value) {
    std::memcpy(chunk.data() + 4 * static_cast<std::size_t>(slider), &value, sizeof value);
    return chunk;
}

float sliderIn(const std::vector<unsigned char>& chunk, int slider) {
    float value = 0;
    std::memcpy(&value, chunk.data() + 4 * static_cast<std::size_t>(slider), sizeof value);
    return value;
}

// Bypassed past the crossfade, the frame at which an impulse sent at frame 0
// comes out: the delay the audio has. Each channel carries its own input.
int measuredDelay(ClapTestInstance& plugin) {
    render(plugin, Stereo{std::vector<float>(Block), std::vector<float>(Block)}, {{0, BypassId, 1.0}});
    Stereo impulse{std::vector<float>(Block), std::vector<float>(Block)};
    impulse.left[0] = 1.0f;
    impulse.right[0] = 0.5f;
    const Stereo out = render(plugin, impulse);
    render(plugin, Stereo{std::vector<float>(Block), std::vector<float>(Block)}, {{0, BypassId, 0.0}});
    for (std::size_t i = 0; i < Block; ++i)
        if (out.left[i] == 1.0f) {
            EXPECT_EQ(out.right[i], 0.5f);
            return static_cast<int>(i);
        }
    return -1;
}

using ClapHostRules = ClapFixture;

TEST_F(ClapHostRules, OutOfRangeStateValuesAreHeldToTheirControlsRange) {
    const std::optional<std::vector<unsigned char>> base = instance->Save();
    ASSERT_TRUE(base);
    const Stereo input = noise(8000, 3);
    for (const PreampParameter& parameter : PreampParameters) {
        for (const double wild : {parameter.min - 1 - (parameter.max - parameter.min), 1e30}) {
            SCOPED_TRACE(std::string(parameter.name) + " " + std::to_string(wild));
            const double end = wild < parameter.min ? parameter.min : parameter.max;
            ClapTestHost otherHost;
            ClapTestInstance inRange(clapLibrary(), otherHost);
            ClapTestHost beyondHost;
            ClapTestInstance beyond(clapLibrary(), beyondHost);
            // Loaded while active, as a host restoring a preset during playback.
            ASSERT_TRUE(beyond.Activate(Rate, Block));
            ASSERT_TRUE(inRange.Activate(Rate, Block));
            ASSERT_TRUE(inRange.Load(withSlider(*base, parameter.slider, static_cast<float>(end))));
            ASSERT_TRUE(beyond.Load(withSlider(*base, parameter.slider, static_cast<float>(wild))));
            const Stereo heard = render(beyond, input);
            EXPECT_TRUE(sameBits(heard.left, render(inRange, input).left));
            EXPECT_EQ(beyond.Value(parameter.id), end);
            EXPECT_EQ(sliderIn(*beyond.Save(), parameter.slider), static_cast<float>(end));
        }
    }
}

TEST_F(ClapHostRules, RestoredValuesNextToTheStepGridTakeTheGridPoint) {
    const std::vector<ValueAt> dialled = {{0, 5, 0.28}, {0, 7, 0.73}, {0, 2, 0.123}, {0, 8, -3.5}, {0, 0, 43.21}};
    const Stereo input = noise(9000, 5);
    ASSERT_TRUE(instance->Activate(Rate, Block));
    const Stereo expected = render(*instance, input, dialled);
    const std::optional<std::vector<unsigned char>> saved = instance->Save();
    ASSERT_TRUE(saved);
    ClapTestHost otherHost;
    ClapTestInstance reopened(clapLibrary(), otherHost);
    ASSERT_TRUE(reopened.Load(*saved));
    ASSERT_TRUE(reopened.Activate(Rate, Block));
    EXPECT_TRUE(sameBits(render(reopened, input).left, expected.left));
    for (const ValueAt& value : dialled) EXPECT_EQ(reopened.Value(value.id), instance->Value(value.id));
    EXPECT_EQ(reopened.Save(), saved) << "the chunk's bytes are the same";
}

TEST_F(ClapHostRules, RestartsSoundLikeAFreshInstance) {
    const std::vector<ValueAt> settings = {{0, 2, 0.9}, {0, 3, 10}, {0, 7, 0.8}};
    const Stereo before = noise(24000, 7);
    const Stereo after = noise(24000, 8);
    ClapTestHost freshHost;
    ClapTestInstance fresh(clapLibrary(), freshHost);
    ASSERT_TRUE(fresh.Activate(Rate, Block));
    const Stereo expected = render(fresh, after, settings);
    const struct {
        const char* name;
        void (*restart)(ClapTestInstance&);
    } restarts[] = {
        {"reset", [](ClapTestInstance& plugin) { plugin.Reset(); }},
        {"deactivate and activate",
         [](ClapTestInstance& plugin) {
             plugin.Deactivate();
             EXPECT_TRUE(plugin.Activate(Rate, Block));
         }},
    };
    for (const auto& restart : restarts) {
        SCOPED_TRACE(restart.name);
        ClapTestHost otherHost;
        ClapTestInstance plugin(clapLibrary(), otherHost);
        ASSERT_TRUE(plugin.Activate(Rate, Block));
        render(plugin, before, settings);
        restart.restart(plugin);
        const Stereo heard = render(plugin, after);
        EXPECT_TRUE(sameBits(heard.left, expected.left));
        EXPECT_TRUE(sameBits(heard.right, expected.right));
    }
}

// An Oversample event while active: the latency the host reads and the
// audio's delay stay as announced, a restart is asked for, and the new
// setting (with its latency) runs from the next activation.
TEST_F(ClapHostRules, LatencyHoldsUntilTheNextActivation) {
    const struct {
        double oversample;
        int latency;
    } settings[] = {{0, 0}, {1, 3}, {2, 4}, {3, 5}};
    ASSERT_TRUE(instance->Activate(Rate, Block));
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.latency);
        const auto before = static_cast<int>(instance->Latency());
        const int asked = host.restartRequests.load();
        render(*instance, noise(Block, 2), {{3, OversampleId, setting.oversample}});
        EXPECT_EQ(static_cast<int>(instance->Latency()), before);
        EXPECT_EQ(measuredDelay(*instance), before);
        EXPECT_EQ(host.restartRequests.load(), asked + (before != setting.latency ? 1 : 0));
        EXPECT_EQ(instance->Value(OversampleId), setting.oversample) << "the host sees the setting it set";
        instance->Deactivate();
        ASSERT_TRUE(instance->Activate(Rate, Block));
        EXPECT_EQ(static_cast<int>(instance->Latency()), setting.latency);
        EXPECT_EQ(measuredDelay(*instance), setting.latency);
    }
    EXPECT_EQ(host.latencyAnnouncementsOutsideActivate, 0);
}

}  // namespace
