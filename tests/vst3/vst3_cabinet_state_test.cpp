// SPDX-License-Identifier: GPL-3.0-or-later
// A component state with the user's cabinet carries the response itself: it
// goes round through the module, plays as the VST 2.x build plays the same
// state (to the bit, loaded before processing or handed over while it runs),
// and a state whose cabinet part is damaged is refused whole.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "PluckedNoteRender.h"
#include "UserCabinetState.h"
#include "Vst2Reference.h"
#include "Vst3Host.h"

namespace {

using namespace vst3host;

constexpr int32 kBlock = 64;
constexpr int kBlocks = 40;
constexpr std::size_t kSettingsBytes = 260;

std::vector<float> RenderVst2(const std::vector<unsigned char>& state) {
    Vst2Reference vst2;
    vst2.effect().start(48000.0f, kBlock);
    EXPECT_TRUE(vst2.setChunk(state));
    return RenderPluckedNote<kBlock>(kBlocks, [&](float** in, float** out) { vst2.effect().process(in, out, kBlock); });
}

std::vector<float> RenderVst3(Instance& plugin) {
    return RenderPluckedNote<kBlock>(
        kBlocks, [&](float** in, float** out) { ASSERT_EQ(plugin.process(in, out, kBlock), kResultOk); });
}

TEST(Vst3CabinetState, GoesRoundAndPlaysAsTheVst2BuildDoes) {
    const std::vector<unsigned char> state = StateWithUserCabinet();
    ASSERT_GT(state.size(), kSettingsBytes);
    const std::vector<float> reference = RenderVst2(state);
    // The cabinet is heard: the settings alone sound otherwise.
    ASSERT_NE(reference, RenderVst2({state.begin(), state.begin() + kSettingsBytes}));

    Module module(GROMBLER_VST3_MODULE);
    // Loaded before processing starts, and handed over to a running one.
    Instance before(module.factory);
    ASSERT_EQ(before.load(state), kResultOk);
    EXPECT_EQ(before.state(), state);
    ASSERT_TRUE(before.start(48000, kBlock, kSample32));
    EXPECT_EQ(before.state(), state);
    EXPECT_EQ(RenderVst3(before), reference);

    Instance running(module.factory);
    ASSERT_TRUE(running.start(48000, kBlock, kSample32));
    ASSERT_EQ(running.load(state), kResultOk);
    EXPECT_EQ(running.state(), state);
    EXPECT_EQ(RenderVst3(running), reference);

    // Back to a state without a cabinet: the 260 bytes as they were.
    const std::vector<unsigned char> plain(state.begin(), state.begin() + kSettingsBytes);
    ASSERT_EQ(running.load(plain), kResultOk);
    EXPECT_EQ(running.state(), plain);
}

std::vector<unsigned char> WithFloat(std::vector<unsigned char> chunk, std::size_t index, float value) {
    std::memcpy(chunk.data() + index * sizeof(float), &value, sizeof value);
    return chunk;
}

TEST(Vst3CabinetState, ADamagedCabinetIsRefusedWhole) {
    const std::vector<unsigned char> state = StateWithUserCabinet();
    // The cabinet's part begins after the 65 floats of the settings:
    // marker, version, rate, channels, frames, name length, name, samples.
    constexpr std::size_t cabinet = kSettingsBytes / sizeof(float);
    std::vector<unsigned char> cutShort = state;
    cutShort.resize(state.size() - sizeof(float));
    std::vector<unsigned char> oneMore = state;
    oneMore.insert(oneMore.end(), 4, 0);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"cut short", cutShort},
        {"a sample too many", oneMore},
        {"a layout this build does not read", WithFloat(state, cabinet + 1, 2.0f)},
        {"a rate no audio runs at", WithFloat(state, cabinet + 2, 100.0f)},
        {"three channels", WithFloat(state, cabinet + 3, 3.0f)},
        {"a sample not a number", WithFloat(state, state.size() / sizeof(float) - 3, std::nanf(""))},
        {"a trailing byte",
         [&] {
             std::vector<unsigned char> bytes = state;
             bytes.push_back(0);
             return bytes;
         }()},
    };
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(48000, kBlock, kSample32));
    // Settings a load that took any part would change.
    const std::vector<unsigned char> before = WithFloat(state, 8, -6.0f);
    ASSERT_EQ(plugin.load(before), kResultOk);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(plugin.load(WithFloat(test.bytes, 8, 3.0f)), kResultFalse);
        EXPECT_EQ(plugin.state(), before);
    }
}

}  // namespace
