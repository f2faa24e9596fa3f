// Audio through the CLAP build is bit for bit the VST 2.x build's, at both
// precisions and every block size, with value events at frames inside the
// blocks: the VST 2.x build is driven to the same values at the same frames
// (its blocks cut there). In-place buffers give the same result.
#include <cmath>
#include <cstring>
#include <vector>

#include "ClapFixture.h"

namespace {

constexpr float Rate = 48000.0f;
constexpr std::uint32_t Frames = 12000;

// Changes at frames across the render, several at one frame, the
// oversampling through every setting and the switch both ways.
const ValueAt Changes[] = {
    {0, 9, 0},      {0, 2, 0.6},    {130, 3, 7},    {130, 8, -6},  {1001, 9, 1},     {2047, 5, 0.3}, {2048, 0, 25},
    {3333, 9, 2},   {4095, 1, 6},   {4096, 4, 0},   {4600, 4, 1},  {5000, 9, 3},     {6001, 3, 10},  {7000, 6, 0.7},
    {8191, 7, 0.8}, {9000, 2, 1.0}, {9001, 8, 3.5}, {10500, 9, 0}, {11999, 2, 0.35},
};

template <typename Sample>
std::vector<Sample> testSignal(int channel) {
    std::vector<Sample> samples(Frames);
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(channel);
    for (std::uint32_t i = 0; i < Frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double t = i / static_cast<double>(Rate);
        samples[i] = static_cast<Sample>(0.6 * std::exp(-2.0 * t) * std::sin(2 * 3.141592653589793 * 82.41 * t) +
                                         (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02);
    }
    return samples;
}

template <typename Sample>
struct Stereo {
    std::vector<Sample> left = std::vector<Sample>(Frames);
    std::vector<Sample> right = std::vector<Sample>(Frames);
};

// The Oversample parameter's id: while active, the CLAP build holds its
// changes back for the next activation, so the VST 2.x build is not given them.
constexpr clap::Id OversampleId = 9;

// The VST 2.x build over the whole signal, cut at block ends and changes.
template <typename Sample>
Stereo<Sample> vst2Render(std::uint32_t block) {
    Stereo<Sample> out;
    const std::unique_ptr<HostedInstance> vst2 = vst2Instance(Rate);
    if (vst2 == nullptr) {
        ADD_FAILURE() << "no VST 2.x instance from " << GROMBLER_VST2_PATH;
        return out;
    }
    std::vector<Sample> left = testSignal<Sample>(0);
    std::vector<Sample> right = testSignal<Sample>(1);
    std::size_t next = 0;
    std::uint32_t done = 0;
    while (done < Frames) {
        while (next < std::size(Changes) && Changes[next].frame == done) {
            const ValueAt& change = Changes[next++];
            if (change.id == OversampleId) continue;
            vst2->setParameter(static_cast<vst2::Int32>(change.id), normalised(change.id, change.value));
        }
        std::uint32_t end = std::min(Frames, (done / block + 1) * block);
        if (next < std::size(Changes)) end = std::min(end, Changes[next].frame);
        Sample* in[2] = {left.data() + done, right.data() + done};
        Sample* outs[2] = {out.left.data() + done, out.right.data() + done};
        vst2->process(in, outs, static_cast<vst2::Int32>(end - done));
        done = end;
    }
    return out;
}

// The CLAP build in blocks of `block` frames, each with its changes as value
// events at their frames within it.
template <typename Sample>
Stereo<Sample> clapRender(ClapTestInstance& instance, std::uint32_t block, bool inPlace) {
    Stereo<Sample> out;
    std::vector<Sample> left = testSignal<Sample>(0);
    std::vector<Sample> right = testSignal<Sample>(1);
    if (inPlace) {
        out.left = left;
        out.right = right;
    }
    for (std::uint32_t start = 0; start < Frames; start += block) {
        const std::uint32_t frames = std::min(block, Frames - start);
        std::vector<ValueAt> events;
        for (const ValueAt& change : Changes)
            if (change.frame >= start && change.frame < start + frames)
                events.push_back({change.frame - start, change.id, change.value});
        Sample* outs[2] = {out.left.data() + start, out.right.data() + start};
        const Sample* in[2] = {inPlace ? outs[0] : left.data() + start, inPlace ? outs[1] : right.data() + start};
        EXPECT_EQ(instance.Process(in, outs, frames, events), clap::ProcessContinue);
    }
    return out;
}

template <typename Sample>
void expectSameBits(const std::vector<Sample>& actual, const std::vector<Sample>& expected, const char* channel) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::memcmp(&actual[i], &expected[i], sizeof(Sample)) != 0) {
            ADD_FAILURE() << channel << ": first different sample " << i << ": clap " << actual[i] << ", vst2 "
                          << expected[i];
            return;
        }
    }
    double peak = 0;
    for (Sample sample : actual) peak = std::max(peak, std::fabs(static_cast<double>(sample)));
    // A silent render would match trivially.
    EXPECT_GT(peak, 0.01) << channel;
}

struct ProcessCase {
    std::uint32_t block;
    bool doublePrecision;
    bool inPlace;
};

class ClapProcess : public ClapFixture, public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(ClapProcess, MatchesTheVst2BuildBitForBit) {
    const ProcessCase& test = GetParam();
    ASSERT_TRUE(instance->Activate(Rate, test.block));
    if (test.doublePrecision) {
        const Stereo<double> clap = clapRender<double>(*instance, test.block, test.inPlace);
        const Stereo<double> vst2 = vst2Render<double>(test.block);
        expectSameBits(clap.left, vst2.left, "left");
        expectSameBits(clap.right, vst2.right, "right");
    } else {
        const Stereo<float> clap = clapRender<float>(*instance, test.block, test.inPlace);
        const Stereo<float> vst2 = vst2Render<float>(test.block);
        expectSameBits(clap.left, vst2.left, "left");
        expectSameBits(clap.right, vst2.right, "right");
    }
    // What the host reads back is the last value each event set.
    EXPECT_EQ(instance->Value(9), 0.0);
    EXPECT_DOUBLE_EQ(*instance->Value(2), 0.35);
    EXPECT_EQ(instance->Value(3), 10.0);
}

INSTANTIATE_TEST_SUITE_P(BlocksAndPrecisions, ClapProcess,
                         ::testing::Values(ProcessCase{1, false, false}, ProcessCase{7, false, false},
                                           ProcessCase{512, false, false}, ProcessCase{4096, false, false},
                                           ProcessCase{1, true, false}, ProcessCase{7, true, false},
                                           ProcessCase{512, true, false}, ProcessCase{4096, true, false},
                                           ProcessCase{512, false, true}, ProcessCase{7, true, true}),
                         [](const ::testing::TestParamInfo<ProcessCase>& info) {
                             return "Block" + std::to_string(info.param.block) +
                                    (info.param.doublePrecision ? "Double" : "Float") +
                                    (info.param.inPlace ? "InPlace" : "");
                         });

using ClapProcessEdges = ClapFixture;

// More value events than the plug-in holds for one part of a block: the
// block runs in parts and each change still lands on its frame.
TEST_F(ClapProcessEdges, ManyEventsInOneBlockStillLandOnTheirFrames) {
    ASSERT_TRUE(instance->Activate(Rate, 4096));
    std::vector<float> left = testSignal<float>(0);
    std::vector<float> right = testSignal<float>(1);
    std::vector<ValueAt> events;
    for (std::uint32_t frame = 0; frame < 4096; frame += 8) events.push_back({frame, 2, 0.2 + (frame % 64) / 100.0});
    std::vector<float> outLeft(4096), outRight(4096);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    ASSERT_EQ(instance->Process(in, out, 4096, events), clap::ProcessContinue);

    const std::unique_ptr<HostedInstance> vst2 = vst2Instance(Rate);
    ASSERT_NE(vst2, nullptr);
    std::vector<float> expected(4096), expectedRight(4096);
    for (std::size_t k = 0; k < events.size(); ++k) {
        vst2->setParameter(2, normalised(2, events[k].value));
        const std::uint32_t at = events[k].frame;
        float* vin[2] = {left.data() + at, right.data() + at};
        float* vout[2] = {expected.data() + at, expectedRight.data() + at};
        vst2->process(vin, vout, 8);
    }
    EXPECT_EQ(std::memcmp(outLeft.data(), expected.data(), sizeof(float) * 4096), 0);
}

// Buffers a host leaves out are a refused block, not a crash; the changes
// of that block still apply.
TEST_F(ClapProcessEdges, MissingBuffersAreAnErrorAndChangesStillApply) {
    ASSERT_TRUE(instance->Activate(Rate, 512));
    float* none[2] = {nullptr, nullptr};
    EXPECT_EQ(instance->Process(none, none, 64, {{0, 8, 12}}), clap::ProcessError);
    EXPECT_EQ(instance->Value(8), 12.0);
    EXPECT_EQ(instance->Process(none, none, 0, {{0, 8, 6}}), clap::ProcessContinue);
    EXPECT_EQ(instance->Value(8), 6.0);
}

// A flush while the host does not process applies the values at once, active
// or not, and what get_value answers follows.
TEST_F(ClapProcessEdges, FlushAppliesValuesWithoutProcessing) {
    instance->Flush({{0, 3, 6}, {0, 9, 1}, {0, 77, 1}});
    EXPECT_EQ(instance->Value(3), 6.0);
    EXPECT_EQ(instance->Value(9), 1.0);
    ASSERT_TRUE(instance->Activate(Rate, 512));
    instance->Flush({{0, 5, 0.9}});
    EXPECT_EQ(instance->Value(5), 0.9);
    // A value beyond the range is held to it, one between steps goes to the
    // nearest step, as every format's slider takes it.
    instance->Flush({{0, 5, 7.0}, {0, 3, 8.7}});
    EXPECT_EQ(instance->Value(5), 1.0);
    EXPECT_EQ(instance->Value(3), 9.0);
}

// The bypass switches at its frame: once the crossfade is over, each output
// is its own input delayed by the latency (5 samples at 8x), at either
// precision; switched off, the effect is heard again.
template <typename Sample>
void checkBypass(ClapTestInstance& instance) {
    constexpr clap::Id Bypass = 100;
    constexpr std::uint32_t Block = 512, On = 1000, Off = 3000, Ramp = 256, Latency = 5;
    std::vector<Sample> left = testSignal<Sample>(0), right = testSignal<Sample>(1);
    Stereo<Sample> out;
    for (std::uint32_t start = 0; start < Frames; start += Block) {
        const std::uint32_t frames = std::min(Block, Frames - start);
        std::vector<ValueAt> events;
        for (const auto& [frame, value] : {std::pair{On, 1.0}, std::pair{Off, 0.0}}) {
            if (frame >= start && frame < start + frames) events.push_back({frame - start, Bypass, value});
        }
        const Sample* in[2] = {left.data() + start, right.data() + start};
        Sample* outs[2] = {out.left.data() + start, out.right.data() + start};
        ASSERT_EQ(instance.Process(in, outs, frames, events), clap::ProcessContinue);
        if (start <= On && On < start + frames) {
            EXPECT_EQ(instance.Value(Bypass), 1.0);
        }
    }
    for (std::uint32_t i = On + Ramp; i < Off; ++i) {
        ASSERT_EQ(out.left[i], left[i - Latency]) << i;
        ASSERT_EQ(out.right[i], right[i - Latency]) << i;
    }
    std::size_t wet = 0;
    for (std::uint32_t i = Off + Ramp; i < Frames; ++i) wet += out.left[i] != left[i - Latency];
    EXPECT_GT(wet, (Frames - Off - Ramp) / 2);
    EXPECT_EQ(instance.Value(Bypass), 0.0);
}

TEST_F(ClapProcessEdges, BypassIsTheDelayedInputAtBothPrecisions) {
    ASSERT_TRUE(instance->Activate(Rate, 512));
    ASSERT_EQ(instance->Latency(), 5u);
    checkBypass<float>(*instance);
    checkBypass<double>(*instance);
}

}  // namespace
