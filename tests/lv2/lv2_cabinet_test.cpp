// SPDX-License-Identifier: GPL-3.0-or-later
// A session with the user's cabinet in it: the LV2 build restores the
// response from the state alone (no file), plays it to the same bits as the
// instance every other format stands on, and saves it back unchanged. The
// VST 2.x build takes and gives back the same bytes.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include "HostedInstance.h"
#include "PluginLibrary.h"
#include "RawLv2Host.h"
#include "effect/PreampInstance.h"
#include "lv2/Lv2Identity.h"

namespace {

// Serialises one effect with a user cabinet and feeds the same bytes to the LV2 binary, to a
// PreampInstance and to the VST 2.x library. The LV2 test restores the state, plays eight blocks
// of a synthetic note through both the plug-in and the reference, compares them bit for bit, and
// then saves. The VST 2.x test sends the chunk in, reads it back, and repeats this with a damaged
// copy. Both depend on the state being loaded before anything is compared.
constexpr double kRate = 48000.0;
constexpr std::uint32_t kBlock = 256;
constexpr std::uint32_t kBlocks = 8;
const PreampParameter& kCabinet = ParameterNamed("Cabinet");
const PreampParameter& kCabinetType = ParameterNamed("Cabinet Type");

// The offset carries the phase and the decay on from block to block: block 1 starts at frame 256,
// so t is 256 / 48000, about 5.3 ms, and the note has no jump at the seam.
std::vector<float> guitar(std::uint32_t frames, std::uint32_t offset) {
    std::vector<float> block(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(offset + i) / kRate;
        block[i] = static_cast<float>(0.5 * std::exp(-3 * t) * std::sin(2 * 3.141592653589793 * 110.0 * t));
    }
    return block;
}

// The default settings with the user's cabinet on, and a decaying response.
std::vector<unsigned char> stateWithCabinet() {
    TTavrinEffect effect;
    effect.SliderValues[static_cast<std::size_t>(kCabinet.slider)] = 1;
    effect.SliderValues[static_cast<std::size_t>(kCabinetType.slider)] = kCabinetType.max;
    // One channel of 2400 samples at 48000 Hz is 50 ms. By its end the decay has reached
    // exp(-9.6), under a ten-thousandth, so the response fades out rather than breaking off.
    UserCabinet cabinet{"my 2x12.wav", kRate, {std::vector<float>(2400)}};
    for (std::size_t i = 0; i < cabinet.channels[0].size(); ++i)
        cabinet.channels[0][i] = static_cast<float>(std::exp(-0.004 * i) * std::cos(0.07 * i) * 0.4);
    effect.UseUserCabinet(std::make_shared<const UserCabinet>(cabinet));
    void* data = nullptr;
    const std::int32_t size = effect.GetChunk(&data, false);
    // The chunk is copied into the returned vector while the effect still exists, since the
    // pointer is not this function's to keep.
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

TEST(Lv2Cabinet, ASessionBringsTheResponseBackAndPlaysItAsTheInstanceDoes) {
    const std::vector<unsigned char> chunk = stateWithCabinet();
    ASSERT_GT(chunk.size(), 260u);

    RawLv2Host host{GROMBLER_LV2_DSP};
    const LV2_URID chunkKey = host.Map(lv2glue::kChunkKeyUri);
    StoredState session;
    // Key and type come from the same host map that the plug-in is given, so both sides use the
    // same numbers for these URIs.
    session[chunkKey] = {chunk, host.Map(LV2_ATOM__Chunk), LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE};
    RawLv2Instance lv2(host, kRate, kBlock);
    // The ports of a new instance hold 0, which is not the default of Gain, for one, so the
    // defaults are written before the cabinet's two controls.
    for (std::uint32_t k = 0; k < RawLv2Instance::kControlCount; ++k)
        lv2.Control(k) = static_cast<float>(PreampParameters[k].defaultValue);
    // The host restores the ports with the state.
    lv2.Control(ParameterIndex("Cabinet")) = 1;
    lv2.Control(ParameterIndex("Cabinet Type")) = static_cast<float>(kCabinetType.max);
    ASSERT_EQ(lv2.Restore(session), LV2_STATE_SUCCESS);

    // The dry instance keeps the default settings, with the cabinet off, and shows what the
    // amplifier gives alone.
    PreampInstance reference(kRate), dry(kRate);
    ASSERT_EQ(reference.LoadState(chunk.data(), chunk.size()), "");
    reference.Activate();
    dry.Activate();
    bool differsFromTheAmplifier = false;
    for (std::uint32_t b = 0; b < kBlocks; ++b) {
        const std::vector<float> input = guitar(kBlock, b * kBlock);
        const std::vector<float> played = lv2.Run(input);
        std::vector<float> expected(kBlock), right(kBlock), amplifier(kBlock);
        const float* in[2] = {input.data(), input.data()};
        float* out[2] = {expected.data(), right.data()};
        reference.Process(in, out, kBlock);
        // The right channel is shared as scratch space, since the comparison needs just the left
        // one that Run returns.
        float* dryOut[2] = {amplifier.data(), right.data()};
        dry.Process(in, dryOut, kBlock);
        // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 would fail.
        ASSERT_EQ(std::memcmp(played.data(), expected.data(), kBlock * sizeof(float)), 0) << "block " << b;
        // Without this the test would also pass if both sides ignored the cabinet. One differing
        // block is enough.
        differsFromTheAmplifier = differsFromTheAmplifier || played != amplifier;
    }
    EXPECT_TRUE(differsFromTheAmplifier);

    StoredState saved;
    ASSERT_EQ(lv2.Save(saved), LV2_STATE_SUCCESS);
    EXPECT_EQ(saved.at(chunkKey).bytes, chunk);
}

TEST(Lv2Cabinet, TheVst2BuildTakesAndGivesBackTheSameState) {
    PluginLibrary library(GROMBLER_VST2_PATH);
    ASSERT_TRUE(library.loaded());
    HostedInstance plugin(library.entry("VSTPluginMain"));
    ASSERT_TRUE(plugin.created());
    plugin.start(static_cast<float>(kRate), 512);
    std::vector<unsigned char> chunk = stateWithCabinet();
    // The plug-in receives a writable pointer to chunk, so the expected bytes are kept apart.
    const std::vector<unsigned char> state = chunk;
    // Success is answered with the size of the chunk, and the refusal further down with 0.
    ASSERT_EQ(plugin.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(chunk.size()), chunk.data()),
              static_cast<vst2::IntPtr>(state.size()));
    void* data = nullptr;
    const auto size = static_cast<std::size_t>(plugin.dispatch(vst2::effGetChunk, 0, 0, &data));
    // The bytes are copied at once, because the plug-in owns the memory behind data and is asked
    // for its chunk again below.
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size),
              state);
    EXPECT_EQ(plugin.getParameter(ParameterIndex("Cabinet")), 1.0f);

    // A damaged cabinet is refused whole: the state stays as it was.
    chunk = state;
    const float bad = 3;  // channels
    // The cabinet's channel count is the float at index SettingsValues + 3. It is written with
    // memcpy because chunk is a byte vector.
    std::memcpy(chunk.data() + (TTavrinEffect::SettingsValues + 3) * sizeof(float), &bad, sizeof bad);
    EXPECT_EQ(plugin.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(chunk.size()), chunk.data()), 0);
    const auto after = static_cast<std::size_t>(plugin.dispatch(vst2::effGetChunk, 0, 0, &data));
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + after),
              state);
}

}  // namespace
