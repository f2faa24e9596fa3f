// SPDX-License-Identifier: GPL-3.0-or-later
// The ways hosts drive the LV2 build change nothing in its sound: a session
// with a user's cabinet (long enough for the convolver's transformed
// partitions, whose rounding shows any shift in their phase), played in
// place or not, in any cutting of blocks, under the host's floating-point
// mode whether it flushes denormals or not, and after audio and a restart,
// is bit for bit the instance every format runs, fresh, in blocks of 8192.
// Ardour's bounce is one of these patterns: its own mode (flush-to-zero and
// denormals-are-zero on), in place, 8192 frames at a time and the rest.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "RawLv2Host.h"
#include "effect/PreampInstance.h"
#include "lv2/Lv2Identity.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kLongestBlock = 8192;
// Three of the longest blocks and a short rest, as a bounce ends.
constexpr std::uint32_t kFrames = 3 * kLongestBlock + 5;
const PreampParameter& kCabinetType = ParameterNamed("Cabinet Type");

struct HostPattern {
    const char* what;
    std::vector<std::uint32_t> cuts;  // block lengths, repeated to the end
    bool inPlace;
    bool flushDenormals;         // the host's mode around run()
    std::uint32_t framesBefore;  // noise run before, then deactivate, activate
};

const HostPattern kPatterns[] = {
    {"Ardour's bounce: in place, 8192 frames, denormals flushed", {kLongestBlock}, true, true, 0},
    {"separate buffers, 1024 frames, denormals kept", {1024}, false, false, 0},
    {"in place, uneven cuts, denormals kept", {37, 1, 4096, 513}, true, false, 0},
    {"a second of audio, then the host's restart", {1024}, true, true, 49 * 1024},
};

std::vector<float> signal(std::uint32_t frames, double frequency, std::uint32_t seed) {
    std::vector<float> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = static_cast<double>(i) / kRate;
        const double hiss = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.02;
        samples[i] =
            static_cast<float>(0.6 * std::exp(-2 * t) * std::sin(2 * 3.141592653589793 * frequency * t) + hiss);
    }
    return samples;
}

// The default settings with a stereo room of 0.3 s as the user's cabinet.
std::vector<unsigned char> stateWithCabinet() {
    TTavrinEffect effect;
    effect.SliderValues[static_cast<std::size_t>(ParameterNamed("Cabinet").slider)] = 1;
    effect.SliderValues[static_cast<std::size_t>(kCabinetType.slider)] = kCabinetType.max;
    UserCabinet cabinet{"room.wav", kRate, {}};
    for (std::uint32_t channel = 0; channel < 2; ++channel) {
        std::vector<float> response = signal(static_cast<std::uint32_t>(0.3 * kRate), 0, 7 + channel);
        for (std::size_t i = 0; i < response.size(); ++i)
            response[i] = static_cast<float>(response[i] * 40 * std::exp(-static_cast<double>(i) / (0.04 * kRate)));
        cabinet.channels.push_back(std::move(response));
    }
    effect.UseUserCabinet(std::make_shared<const UserCabinet>(cabinet));
    void* data = nullptr;
    const std::int32_t size = effect.GetChunk(&data, false);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

// Runs one block under the host's floating-point mode.
void runUnder(RawLv2Instance& instance, std::uint32_t frames, bool flushDenormals) {
#if defined(__SSE__)
    constexpr unsigned kFlushBits = 0x8040;  // flush-to-zero, denormals-are-zero
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(flushDenormals ? saved | kFlushBits : saved & ~kFlushBits);
    instance.RunInPlace(frames);
    _mm_setcsr(saved);
#else
    static_cast<void>(flushDenormals);
    instance.RunInPlace(frames);
#endif
}

// Both outputs of the pattern over the input, left then right.
std::vector<float> play(RawLv2Instance& instance, const HostPattern& pattern, const std::vector<float>& left,
                        const std::vector<float>& right) {
    std::vector<float> inLeft(kLongestBlock), inRight(kLongestBlock), outLeft(kLongestBlock), outRight(kLongestBlock);
    if (pattern.inPlace)
        instance.ConnectAudio(inLeft.data(), inRight.data(), inLeft.data(), inRight.data());
    else
        instance.ConnectAudio(inLeft.data(), inRight.data(), outLeft.data(), outRight.data());
    const std::vector<float>& heardLeft = pattern.inPlace ? inLeft : outLeft;
    const std::vector<float>& heardRight = pattern.inPlace ? inRight : outRight;
    std::vector<float> heard(2 * left.size());
    std::size_t cut = 0;
    for (std::uint32_t at = 0; at < left.size(); ++cut) {
        const std::uint32_t frames =
            std::min(pattern.cuts[cut % pattern.cuts.size()], static_cast<std::uint32_t>(left.size()) - at);
        std::copy_n(left.begin() + at, frames, inLeft.begin());
        std::copy_n(right.begin() + at, frames, inRight.begin());
        runUnder(instance, frames, pattern.flushDenormals);
        std::copy_n(heardLeft.begin(), frames, heard.begin() + at);
        std::copy_n(heardRight.begin(), frames, heard.begin() + static_cast<std::ptrdiff_t>(left.size() + at));
        at += frames;
    }
    return heard;
}

// The instance every format runs, fresh, with the state, in blocks of 8192.
std::vector<float> reference(const std::vector<unsigned char>& chunk, const std::vector<float>& left,
                             const std::vector<float>& right) {
    PreampInstance instance(kRate);
    EXPECT_EQ(instance.LoadState(chunk.data(), chunk.size()), "");
    instance.Activate();
    std::vector<float> heard(2 * left.size());
    for (std::uint32_t at = 0; at < left.size(); at += kLongestBlock) {
        const std::uint32_t frames = std::min(kLongestBlock, static_cast<std::uint32_t>(left.size()) - at);
        const float* in[2] = {left.data() + at, right.data() + at};
        float* out[2] = {heard.data() + at, heard.data() + left.size() + at};
        instance.Process(in, out, frames);
    }
    return heard;
}

TEST(Lv2HostPatterns, EveryPatternPlaysASessionAsTheInstanceDoesBitForBit) {
    const std::vector<unsigned char> chunk = stateWithCabinet();
    const std::vector<float> left = signal(kFrames, 82.41, 3);
    const std::vector<float> right = signal(kFrames, 110.0, 4);
    const std::vector<float> expected = reference(chunk, left, right);
    RawLv2Host host{GROMBLER_LV2_DSP};
    for (const HostPattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.what);
#if !defined(__SSE__)
        if (pattern.flushDenormals) GTEST_SKIP() << "no SSE control word to set the host's mode with";
#endif
        RawLv2Instance instance(host, kRate, kLongestBlock);
        ASSERT_TRUE(instance.Valid());
        for (std::uint32_t k = 0; k < RawLv2Instance::kControlCount; ++k)
            instance.Control(k) = static_cast<float>(PreampParameters[k].defaultValue);
        // The host restores the ports with the state.
        instance.Control(ParameterIndex("Cabinet")) = 1;
        instance.Control(ParameterIndex("Cabinet Type")) = static_cast<float>(kCabinetType.max);
        StoredState session;
        session[host.Map(lv2glue::kChunkKeyUri)] = {chunk, host.Map(LV2_ATOM__Chunk),
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE};
        ASSERT_EQ(instance.Restore(session), LV2_STATE_SUCCESS);
        if (pattern.framesBefore > 0) {
            play(instance, pattern, signal(pattern.framesBefore, 220.0, 5), signal(pattern.framesBefore, 330.0, 6));
            instance.Deactivate();
            instance.Activate();
        }
        const std::vector<float> heard = play(instance, pattern, left, right);
        ASSERT_EQ(heard.size(), expected.size());
        const auto difference = std::mismatch(heard.begin(), heard.end(), expected.begin(),
                                              [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; });
        EXPECT_EQ(difference.first, heard.end())
            << "first different sample " << (difference.first - heard.begin()) << " of " << heard.size();
    }
    // A silent session would match trivially.
    EXPECT_GT(std::fabs(*std::max_element(expected.begin(), expected.end(),
                                          [](float a, float b) { return std::fabs(a) < std::fabs(b); })),
              0.01f);
}

}  // namespace
