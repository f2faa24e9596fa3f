// SPDX-License-Identifier: GPL-3.0-or-later
// Restored states that no instance of the effect ever saved: values far
// outside every slider's range, not-a-number and infinities, and what the
// fuzzer found. The instance takes finite values as they are (states are
// restored value by value) and refuses a state holding any other whole, yet
// its output stays finite, its panel draws them, and a block costs no more
// than at the most expensive setting the controls allow.
#include "HostedPlugin.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kMarker = -1000.0f;

// The saved state: the marker, then slider numbers 1 to 64.
std::vector<float> DefaultState() {
    std::vector<float> state(65, 0.0f);
    state[0] = kMarker;
    const std::map<int, float> defaults{{1, 50},   {2, 0},    {3, 1},    {4, 9},  {5, 1},
                                        {11, 0.5}, {13, 0.5}, {15, 0.5}, {16, 0}, {20, 3}};
    for (const auto& [slider, value] : defaults) state[static_cast<std::size_t>(slider)] = value;
    return state;
}

// Taken (the answer is its length) when every value is finite, refused (0)
// otherwise.
void Restore(HostedPlugin& plugin, std::vector<float> state) {
    const auto bytes = static_cast<vst2::IntPtr>(state.size() * sizeof(float));
    const bool finite = std::all_of(state.begin(), state.end(), [](float value) { return std::isfinite(value); });
    ASSERT_EQ(plugin.dispatch(vst2::effSetChunk, 0, bytes, state.data()), finite ? bytes : 0);
}

struct HostileState {
    const char* name;
    std::map<int, float> sliders;
};

std::ostream& operator<<(std::ostream& out, const HostileState& s) { return out << s.name; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const HostileState kHostileStates[] = {
    {"OutputLevelHuge", {{16, 1e30f}}},
    {"InputCutoffHuge", {{1, 1e30f}}},
    {"ResonanceHugeNegative", {{2, -1e30f}}},
    {"BassHuge", {{11, 1e18f}}},
    {"MiddleAndTrebleHuge", {{13, 1e18f}, {15, -1e18f}}},
    {"GainHuge", {{3, 1e30f}}},
    {"EverySliderNaN",
     {{1, kNaN}, {2, kNaN}, {3, kNaN}, {4, kNaN}, {11, kNaN}, {13, kNaN}, {15, kNaN}, {16, kNaN}, {20, kNaN}}},
    {"EverySliderInfinite",
     {{1, kInfinity},
      {2, -kInfinity},
      {3, kInfinity},
      {11, kInfinity},
      {13, kInfinity},
      {15, -kInfinity},
      {16, kInfinity}}},
    // The first state the chunk fuzzer found: sliders 11 to 64 about 1e18.
    {"FoundByFuzzing",
     {{1, 10},
      {2, 1.46e-38f},
      {3, 0.5},
      {4, 7},
      {5, 1},
      {11, 9.97e17f},
      {13, 9.97e17f},
      {15, 9.97e17f},
      {16, 9.97e17f},
      {20, 9.97e17f}}},
};

class HostileStates : public testing::TestWithParam<HostileState> {};

TEST_P(HostileStates, LeaveTheOutputFinite) {
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    plugin.start(44100.0f, 512);
    std::vector<float> state = DefaultState();
    for (const auto& [slider, value] : GetParam().sliders) state[static_cast<std::size_t>(slider)] = value;
    Restore(plugin, state);

    NoiseSource noise(8);
    for (int block = 0; block < 4; ++block) {
        StereoBuffers<float> singles(512);
        StereoBuffers<double> doubles(512);
        EXPECT_TRUE(ProcessNoiseBlock(plugin, singles, 512, noise)) << "single precision, block " << block;
        EXPECT_TRUE(ProcessNoiseBlock(plugin, doubles, 512, noise)) << "double precision, block " << block;
    }
}

// The panel drawn from such a state, with the readout of every knob shown
// while the pointer rests on it and while it is dragged: every value reaches
// the text, box and frame drawing as it is (a drawing call that never
// returns fails through the time limit).
TEST_P(HostileStates, DrawThePanelWithEveryReadout) {
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    std::vector<float> state = DefaultState();
    for (const auto& [slider, value] : GetParam().sliders) state[static_cast<std::size_t>(slider)] = value;
    Restore(plugin, state);
    ASSERT_EQ(plugin.dispatch(vst2::effEditOpen), 1);
    CFrame* frame = plugin.editor().getFrame();
    const auto pass = [&] {
        frame->invalid();
        plugin.dispatch(vst2::effEditIdle);
    };
    for (int knob = 0; knob < 8; ++knob) {
        const CPoint centre(120 + 64 * knob, 200);
        frame->mouseMoved(centre, 0);
        pass();
        frame->mouseDown(centre, kLButton);
        pass();
        frame->mouseMoved(CPoint(centre.x, centre.y + 5), kLButton);
        pass();
        frame->mouseUp(CPoint(centre.x, centre.y + 5), kLButton);
        pass();
    }
    CColor corner;
    EXPECT_TRUE(frame->readPixel(0, 0, corner));
    plugin.dispatch(vst2::effEditClose);
}

INSTANTIATE_TEST_SUITE_P(States, HostileStates, testing::ValuesIn(kHostileStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Output of one short block of an impulse, oversampling off, with the given
// Stages value restored.
std::vector<double> ImpulseResponseWithStages(float stages) {
    HostedPlugin plugin;
    plugin.start(44100.0f, 16);
    std::vector<float> state = DefaultState();
    state[4] = stages;
    state[20] = 0;
    Restore(plugin, state);
    StereoBuffers<double> block(16);
    block.inputLeft[0] = 0.5;
    plugin.process(block.inputs(), block.outputs(), 16);
    return block.outputLeft;
}

// From 13 on the smoother would sit past the tenth stage, so every larger
// value must sound exactly like 13: ten stages, no smoother. (Without the
// limit each would run its own count, up to a million stages a sample.)
TEST(HostileStagesValue, RunsNoMoreStagesThanTheControlAllows) {
    const std::vector<double> tenStagesNoSmoother = ImpulseResponseWithStages(13);
    for (const float stages : {14.0f, 1000.0f, 1e6f, 1e30f}) {
        EXPECT_EQ(ImpulseResponseWithStages(stages), tenStagesNoSmoother) << "Stages " << stages;
    }
}

}  // namespace
