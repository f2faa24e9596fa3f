// What the format lets a host do, done: a state loaded on the UI thread while
// the audio thread starts and stops processing; states holding values beyond
// their controls' ranges or floats next to a control's step; restarts that
// must sound like a fresh instance; an oversampling change while active,
// whose latency must hold until the host restarts the component; and the
// bypass, which keeps each channel.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "Vst3Host.h"
#include "effect/HostParameters.h"
#include "effect/PreampParameters.h"

namespace {

using namespace vst3host;

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr ParamID kBypass = 100;
constexpr ParamID kOversample = 9;

struct Stereo {
    std::vector<float> left, right;
};

Stereo Noise(std::size_t frames, std::uint32_t seed) {
    return {PluckedSignal(frames, 0.7, seed), PluckedSignal(frames, 0.5, seed + 100)};
}

// The signal through the plug-in in blocks, with changes in its first block.
Stereo Render(Instance& plugin, const Stereo& input, const std::vector<std::pair<ParamID, double>>& first = {}) {
    const std::size_t frames = input.left.size();
    Stereo in = input, out{std::vector<float>(frames), std::vector<float>(frames)};
    ParamChanges changes;
    for (const auto& [id, value] : first) changes.add(id, 0, value);
    for (std::size_t at = 0; at < frames; at += kBlock) {
        const auto count = static_cast<int32>(std::min<std::size_t>(kBlock, frames - at));
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        EXPECT_EQ(plugin.process(ins, outs, count, at == 0 ? &changes : nullptr), kResultOk);
    }
    return out;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

double Peak(const std::vector<float>& samples) {
    double peak = 0;
    for (float sample : samples) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    return peak;
}

float SliderIn(const std::vector<unsigned char>& chunk, int slider) {
    float value = 0;
    std::memcpy(&value, chunk.data() + 4 * static_cast<std::size_t>(slider), sizeof value);
    return value;
}

std::vector<unsigned char> WithSlider(std::vector<unsigned char> chunk, int slider, float value) {
    std::memcpy(chunk.data() + 4 * static_cast<std::size_t>(slider), &value, sizeof value);
    return chunk;
}

std::vector<unsigned char> DefaultState(IPluginFactory* factory) {
    Instance maker(factory);
    EXPECT_TRUE(maker.initialized);
    return maker.state();
}

// The first frame at which the output carries the impulse sent at frame 0,
// bypassed (past the crossfade): the delay the audio has.
int MeasuredDelay(Instance& plugin) {
    ParamChanges on;
    on.add(kBypass, 0, 1.0);
    std::vector<float> silence(kBlock), outL(kBlock), outR(kBlock);
    float* in[2] = {silence.data(), silence.data()};
    float* out[2] = {outL.data(), outR.data()};
    EXPECT_EQ(plugin.process(in, out, kBlock, &on), kResultOk);
    std::vector<float> impulse(kBlock), right(kBlock);
    impulse[0] = 1;
    right[0] = 0.5f;
    float* pulse[2] = {impulse.data(), right.data()};
    EXPECT_EQ(plugin.process(pulse, out, kBlock), kResultOk);
    for (int i = 0; i < kBlock; ++i)
        if (outL[static_cast<std::size_t>(i)] == 1.0f) {
            EXPECT_EQ(outR[static_cast<std::size_t>(i)], 0.5f) << "each channel keeps its own input";
            return i;
        }
    return -1;
}

// The UI thread loads states over and over while the audio thread stops and
// starts processing between blocks, as the format allows; the last state
// loaded holds at the end and the sound stays numbers.
TEST(Vst3HostRules, StateLoadsBesideProcessingStoppingAndStartingAreSafe) {
    Module module(GROMBLER_VST3_MODULE);
    const std::vector<unsigned char> base = DefaultState(module.factory);
    const std::vector<unsigned char> states[2] = {WithSlider(base, Slider::Gain, 0.3f),
                                                  WithSlider(base, Slider::Bass, 0.8f)};
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(kRate, kBlock, kSample32));
    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        Stereo input = Noise(kBlock, 3), out{std::vector<float>(kBlock), std::vector<float>(kBlock)};
        float* in[2] = {input.left.data(), input.right.data()};
        float* outs[2] = {out.left.data(), out.right.data()};
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            plugin.processor->setProcessing(0);
            plugin.processor->setProcessing(1);
            for (int block = 0; block < 2; ++block) {
                if (plugin.process(in, outs, kBlock) != kResultOk) finite = false;
                for (float sample : out.left)
                    if (!std::isfinite(sample) || std::fabs(sample) > 10) finite = false;
            }
        }
        done = true;
    });
    int loads = 0;
    while (!done) {
        MemoryStream stream(states[loads % 2]);
        EXPECT_EQ(plugin.component->setState(&stream), kResultOk);
        ++loads;
    }
    audio.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(loads, 100);
    EXPECT_EQ(plugin.state(), states[(loads - 1) % 2]);
}

// A finite value beyond a control's range is held to the range: the output
// is the in-range end's, bit for bit, the state saved holds that end, and a
// proper state loaded afterwards leaves nothing of the wild one behind.
TEST(Vst3HostRules, OutOfRangeStateValuesAreHeldToTheirControlsRange) {
    Module module(GROMBLER_VST3_MODULE);
    const std::vector<unsigned char> base = DefaultState(module.factory);
    const Stereo input = Noise(12000, 5);
    double defaultPeak = 0;
    {
        Instance plain(module.factory);
        ASSERT_TRUE(plain.start(kRate, kBlock, kSample32));
        defaultPeak = Peak(Render(plain, input).left);
    }
    for (const PreampParameter& parameter : PreampParameters) {
        const double span = parameter.max - parameter.min;
        for (const double wild : {parameter.min - 0.5 * span - 0.5, parameter.max + 10 * span + 1, -1e30, 1e30}) {
            SCOPED_TRACE(std::string(parameter.name) + " " + std::to_string(wild));
            const double end = wild < parameter.min ? parameter.min : parameter.max;
            Instance inRange(module.factory);
            Instance beyond(module.factory);
            ASSERT_TRUE(inRange.start(kRate, kBlock, kSample32));
            ASSERT_TRUE(beyond.start(kRate, kBlock, kSample32));
            ASSERT_EQ(inRange.load(WithSlider(base, parameter.slider, static_cast<float>(end))), kResultOk);
            ASSERT_EQ(beyond.load(WithSlider(base, parameter.slider, static_cast<float>(wild))), kResultOk);
            const Stereo expected = Render(inRange, input);
            const Stereo heard = Render(beyond, input);
            EXPECT_TRUE(SameBits(heard.left, expected.left));
            EXPECT_EQ(SliderIn(beyond.state(), parameter.slider), static_cast<float>(end));
            EXPECT_NEAR(beyond.controller->getParamNormalized(parameter.id), end == parameter.min ? 0.0 : 1.0, 1e-12);
            std::printf("%-20s %12g -> %-6g peak %.4g (in-range end %.4g, default %.4g)\n",
                        std::string(parameter.name).c_str(), wild, end, Peak(heard.left), Peak(expected.left),
                        defaultPeak);
            ASSERT_EQ(beyond.load(base), kResultOk);
            const Stereo after = Render(beyond, Noise(kBlock, 9));
            EXPECT_LT(Peak(after.left), 4 * defaultPeak);
        }
    }
}

// A value saved as the float next to a point of its control's step grid
// comes back as that point: the reopened instance sounds, to the bit, like
// the one whose settings were dialled in.
TEST(Vst3HostRules, RestoredValuesNextToTheStepGridTakeTheGridPoint) {
    Module module(GROMBLER_VST3_MODULE);
    const std::vector<std::pair<ParamID, double>> dialled = {
        {5, 0.28}, {7, 0.73}, {2, (0.123 - 0.1) / 0.9}, {8, (-3.5 + 24) / 48}, {0, 0.4321}};
    const Stereo input = Noise(9000, 7);
    Instance original(module.factory);
    ASSERT_TRUE(original.start(kRate, kBlock, kSample32));
    const Stereo expected = Render(original, input, dialled);
    const std::vector<unsigned char> saved = original.state();
    Instance reopened(module.factory);
    ASSERT_EQ(reopened.load(saved), kResultOk);
    ASSERT_TRUE(reopened.start(kRate, kBlock, kSample32));
    EXPECT_TRUE(SameBits(Render(reopened, input).left, expected.left));
    EXPECT_EQ(reopened.state(), saved) << "the chunk's bytes are the same";
}

// After audio has run, each restart the format has gives the clean start of
// a fresh instance: the next signal comes out bit for bit as from one.
TEST(Vst3HostRules, RestartsSoundLikeAFreshInstance) {
    Module module(GROMBLER_VST3_MODULE);
    const Stereo before = Noise(24000, 11);
    const Stereo after = Noise(24000, 12);
    const std::vector<std::pair<ParamID, double>> settings = {{2, 0.9}, {3, 1.0}, {7, 0.8}};
    Instance fresh(module.factory);
    ASSERT_TRUE(fresh.start(kRate, kBlock, kSample32));
    const Stereo expected = Render(fresh, after, settings);

    const struct {
        const char* name;
        void (*restart)(Instance&);
    } restarts[] = {
        {"setActive off and on",
         [](Instance& plugin) {
             plugin.stop();
             EXPECT_TRUE(plugin.start(kRate, kBlock, kSample32));
         }},
        {"setProcessing off and on",
         [](Instance& plugin) {
             plugin.processor->setProcessing(0);
             plugin.processor->setProcessing(1);
         }},
    };
    for (const auto& restart : restarts) {
        SCOPED_TRACE(restart.name);
        Instance plugin(module.factory);
        ASSERT_TRUE(plugin.start(kRate, kBlock, kSample32));
        Render(plugin, Noise(kBlock, 1), settings);
        Render(plugin, before);
        restart.restart(plugin);
        const Stereo heard = Render(plugin, after);
        EXPECT_TRUE(SameBits(heard.left, expected.left));
        EXPECT_TRUE(SameBits(heard.right, expected.right));
    }
}

// An oversampling change while active keeps the running one and its latency:
// the host is asked for a restart on its UI thread, the latency it reads
// stays the audio's delay, and after the restart both are the new setting's.
TEST(Vst3HostRules, LatencyHoldsUntilTheComponentRestarts) {
    Module module(GROMBLER_VST3_MODULE);
    const struct {
        double oversample;
        int latency;
    } settings[] = {{0.0, 0}, {1.0 / 3, 3}, {2.0 / 3, 4}, {1.0, 5}};
    ManualRunLoop loop;
    RecordingHandler handler;
    Instance plugin(module.factory, &loop);
    ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
    ASSERT_TRUE(plugin.start(kRate, kBlock, kSample32));
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.latency);
        const auto before = static_cast<int>(plugin.processor->getLatencySamples());
        handler.restarts.clear();
        Render(plugin, Noise(kBlock, 2), {{kOversample, setting.oversample}});
        EXPECT_EQ(static_cast<int>(plugin.processor->getLatencySamples()), before);
        EXPECT_EQ(MeasuredDelay(plugin), before);
        loop.fireTimers();
        EXPECT_EQ(handler.restarts.empty(), before == setting.latency) << "asked from the run loop's timer";
        plugin.stop();
        ASSERT_TRUE(plugin.start(kRate, kBlock, kSample32));
        EXPECT_EQ(static_cast<int>(plugin.processor->getLatencySamples()), setting.latency);
        EXPECT_EQ(MeasuredDelay(plugin), setting.latency);
        Render(plugin, Noise(kBlock, 2), {{kBypass, 0.0}});
    }
}

}  // namespace
