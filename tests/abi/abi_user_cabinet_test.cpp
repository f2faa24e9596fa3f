// SPDX-License-Identifier: GPL-3.0-or-later
// A session's state holding the user's own cabinet, saved at another rate
// than the session runs at, restored and played through the library.
#include "AbiHost.h"
#include "HashOfBits.h"

#include "../effect/TestSignals.h"

#include <cstdint>
#include <vector>

namespace {

constexpr vst2::Int32 kGainParameter = 2;
constexpr vst2::Int32 kCabinetParameter = 10;
constexpr vst2::Int32 kCabinetTypeParameter = 11;  // its last option (1.0) is User
constexpr vst2::Int32 kBlock = 480;

// A ringing, decaying response made of multiplications and additions only,
// so that every platform's build holds the same samples.
std::vector<float> RingingResponse(std::size_t frames) {
    std::vector<float> response(frames);
    double previous = 0.0, current = 0.02;  // peaks near 0.1
    for (float& sample : response) {
        sample = static_cast<float>(current);
        const double next = 1.9502 * current - 0.9801 * previous;  // rings down by 0.99 a sample
        previous = current;
        current = next;
    }
    return response;
}

// The library's own chunk with Cabinet on at User, and the user's cabinet
// appended as the effect lays it out: marker, layout, rate, channels,
// frames, the name's bytes, the samples.
std::vector<char> StateWithUserCabinetAt(float savedRate) {
    const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
    vst2::AEffect* instance = entry(AnsweringHost);
    instance->dispatcher(instance, vst2::effOpen, 0, 0, nullptr, 0.0f);
    instance->setParameter(instance, kGainParameter, 0.73f);
    instance->setParameter(instance, kCabinetParameter, 1.0f);
    instance->setParameter(instance, kCabinetTypeParameter, 1.0f);
    void* data = nullptr;
    const vst2::IntPtr size = instance->dispatcher(instance, vst2::effGetChunk, 0, 0, &data, 0.0f);
    std::vector<char> state(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    instance->dispatcher(instance, vst2::effClose, 0, 0, nullptr, 0.0f);

    const std::vector<float> response = RingingResponse(600);
    std::vector<float> cabinet{-2000, 1, savedRate, 1, static_cast<float>(response.size()), 3, 'c', 'a', 'b'};
    cabinet.insert(cabinet.end(), response.begin(), response.end());
    const auto* bytes = reinterpret_cast<const char*>(cabinet.data());
    state.insert(state.end(), bytes, bytes + cabinet.size() * sizeof(float));
    return state;
}

struct Played {
    std::vector<float> left, right;
    std::vector<char> savedAgain;
};

// The state restored before the first resume at the session's rate, then a
// fixed signal through it.
Played PlayState(std::vector<char> state, float sessionRate) {
    const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
    vst2::AEffect* instance = entry(AnsweringHost);
    instance->dispatcher(instance, vst2::effOpen, 0, 0, nullptr, 0.0f);
    instance->dispatcher(instance, vst2::effSetSampleRate, 0, 0, nullptr, sessionRate);
    instance->dispatcher(instance, vst2::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    EXPECT_EQ(instance->dispatcher(instance, vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(state.size()),
                                   state.data(), 0.0f),
              static_cast<vst2::IntPtr>(state.size()));
    instance->dispatcher(instance, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    const std::vector<float> signal = PluckedSignal(9600, 0.9, 2024);
    Played played{std::vector<float>(signal.size()), std::vector<float>(signal.size()), {}};
    for (std::size_t start = 0; start < signal.size(); start += kBlock) {
        float* inputs[2] = {const_cast<float*>(signal.data()) + start, const_cast<float*>(signal.data()) + start};
        float* outputs[2] = {played.left.data() + start, played.right.data() + start};
        instance->processReplacing(instance, inputs, outputs, kBlock);
    }
    void* data = nullptr;
    const vst2::IntPtr size = instance->dispatcher(instance, vst2::effGetChunk, 0, 0, &data, 0.0f);
    played.savedAgain.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    instance->dispatcher(instance, vst2::effClose, 0, 0, nullptr, 0.0f);
    return played;
}

// The output below as a hash of its bits. The x86-64 builds (Linux,
// Windows) render the same bits. The Windows x86 build's cabinet convolution
// rounds differently in the last bits, resampled or not (measured against
// Linux: at most 1.5e-7 at a peak of 0.83, -135 dB, from the first
// transformed partition on), so it has a hash of its own; its resampler
// matches the others to the bit (ImpulseResponseEveryBuild).
constexpr std::uint64_t kPlayedHash = sizeof(void*) == 8 ? 0x8db0e156f35bbe19ull : 0x5d87c768d89959a6ull;

// A cabinet saved in a 44.1 kHz session, opened in a 48 kHz one: resampled
// with libsamplerate, and played as the stored hash says; saved again, it
// is the response as it was loaded.
TEST(AbiUserCabinet, SavedAtAnotherRateItIsResampledPlayedAsStoredAndSavedAsLoaded) {
    ASSERT_TRUE(gromblerLibrary().loaded()) << GROMBLER_LIBRARY_PATH;
    const std::vector<char> state = StateWithUserCabinetAt(44100.0f);
    const Played played = PlayState(state, 48000.0f);
    EXPECT_EQ(played.left, played.right);
    EXPECT_EQ(played.savedAgain, state);
    EXPECT_EQ(HashOfBits(played.left), kPlayedHash) << "0x" << std::hex << HashOfBits(played.left);

    // The same response saved at the session's rate plays unresampled, and
    // so differently: the one above went through the resampler.
    const Played atSessionRate = PlayState(StateWithUserCabinetAt(48000.0f), 48000.0f);
    EXPECT_NE(atSessionRate.left, played.left);
    // And the cabinet plays at all: the amplifier alone sounds otherwise.
    std::vector<char> amplifierOnly = state;
    amplifierOnly.resize(state.size() - (9 + 600) * sizeof(float));
    EXPECT_NE(PlayState(amplifierOnly, 48000.0f).left, played.left);
}

}  // namespace
