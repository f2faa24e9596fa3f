// Processing through the VST3 module is the VST 2.x build's processing, bit
// for bit, at both precisions and any block length: parameter changes the
// host times within a block land on their frame, as the same values set
// between VST 2.x blocks split at those frames.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Vst2Reference.h"
#include "Vst3Host.h"

namespace {

using namespace vst3host;

constexpr double kRate = 48000;
constexpr int kFrames = 9000;

// A parameter change at a frame of the whole run, as a normalised value
// that the VST 2.x build takes as the same float.
struct Change {
    int frame;
    ParamID id;
    float value;
};

// Every kind of parameter moved, some at the same frame, some at frame 0 of
// a block, Oversample across its settings (which would change the latency,
// so it waits for a restart).
constexpr ParamID kOversampleId = 9;
const std::vector<Change> kChanges = {
    {0, 9, 0.0f},        {0, 2, 0.5f},       {5, 3, 0.6f},    {700, 0, 0.25f}, {700, 8, 0.75f},
    {1023, 9, 1.0f / 3}, {2048, 1, 0.6875f}, {2049, 4, 0.0f}, {2600, 4, 1.0f}, {3001, 9, 2.0f / 3},
    {4096, 5, 0.9f},     {5000, 9, 1.0f},    {6000, 6, 0.1f}, {7777, 7, 0.8f}, {8191, 2, 1.0f},
};

template <typename Sample>
std::vector<Sample> Signal(int channel) {
    std::vector<Sample> samples(kFrames);
    for (int i = 0; i < kFrames; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<Sample>(0.5 * std::sin(0.013 * i * (channel + 1)) + 0.2 * std::sin(0.0007 * i * i));
    return samples;
}

template <typename Sample>
struct Output {
    std::vector<Sample> left = std::vector<Sample>(kFrames);
    std::vector<Sample> right = std::vector<Sample>(kFrames);
};

template <typename Sample>
Output<Sample> RunVst2(int block) {
    Vst2Reference reference;
    EXPECT_TRUE(reference.created());
    HostedInstance& effect = reference.effect();
    effect.start(static_cast<float>(kRate), block);
    std::vector<Sample> inL = Signal<Sample>(0), inR = Signal<Sample>(1);
    Output<Sample> out;
    std::size_t next = 0;
    for (int frame = 0; frame < kFrames;) {
        while (next < kChanges.size() && kChanges[next].frame <= frame) {
            // The VST3 build holds Oversample changes back for the next
            // restart, keeping the latency the host knows.
            if (kChanges[next].id != kOversampleId)
                effect.setParameter(static_cast<vst2::Int32>(kChanges[next].id), kChanges[next].value);
            ++next;
        }
        const int blockEnd = std::min(kFrames, (frame / block + 1) * block);
        const int end = next < kChanges.size() ? std::min(blockEnd, kChanges[next].frame) : blockEnd;
        Sample* in[2] = {inL.data() + frame, inR.data() + frame};
        Sample* outs[2] = {out.left.data() + frame, out.right.data() + frame};
        effect.process(in, outs, end - frame);
        frame = end;
    }
    return out;
}

template <typename Sample>
Output<Sample> RunVst3(int block) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    EXPECT_TRUE(plugin.initialized);
    EXPECT_TRUE(plugin.start(kRate, block, sizeof(Sample) == sizeof(float) ? kSample32 : kSample64));
    std::vector<Sample> inL = Signal<Sample>(0), inR = Signal<Sample>(1);
    Output<Sample> out;
    ParamChanges changes;
    for (int frame = 0; frame < kFrames; frame += block) {
        const int frames = std::min(block, kFrames - frame);
        changes.clear();
        for (const Change& change : kChanges)
            if (change.frame >= frame && change.frame < frame + frames)
                changes.add(change.id, change.frame - frame, static_cast<double>(change.value));
        Sample* in[2] = {inL.data() + frame, inR.data() + frame};
        Sample* outs[2] = {out.left.data() + frame, out.right.data() + frame};
        EXPECT_EQ(plugin.process(in, outs, frames, &changes), kResultOk);
    }
    plugin.stop();
    return out;
}

template <typename Sample>
void ExpectSameBits(const std::vector<Sample>& actual, const std::vector<Sample>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::memcmp(&actual[i], &expected[i], sizeof(Sample)) != 0)
            FAIL() << "first different frame " << i << ": vst3 " << actual[i] << ", vst2 " << expected[i];
    double peak = 0;
    for (Sample sample : actual) peak = std::max(peak, std::fabs(static_cast<double>(sample)));
    EXPECT_GT(peak, 0.01) << "a silent run would match trivially";
}

template <typename Sample>
void ExpectSameAsVst2(int block) {
    SCOPED_TRACE("block " + std::to_string(block));
    const Output<Sample> expected = RunVst2<Sample>(block);
    const Output<Sample> actual = RunVst3<Sample>(block);
    ExpectSameBits(actual.left, expected.left);
    ExpectSameBits(actual.right, expected.right);
}

TEST(Vst3Process, SinglePrecisionIsTheVst2BuildBitForBit) {
    for (int block : {1, 7, 512, 4096}) ExpectSameAsVst2<float>(block);
}

TEST(Vst3Process, DoublePrecisionIsTheVst2BuildBitForBit) {
    for (int block : {1, 7, 512, 4096}) ExpectSameAsVst2<double>(block);
}

// In-place buffers (the same memory for input and output) give the result
// of separate ones.
TEST(Vst3Process, InPlaceBuffersGiveTheSameResult) {
    const Output<float> separate = RunVst3<float>(512);
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(kRate, 512, kSample32));
    std::vector<float> left = Signal<float>(0), right = Signal<float>(1);
    ParamChanges changes;
    for (int frame = 0; frame < kFrames; frame += 512) {
        const int frames = std::min(512, kFrames - frame);
        changes.clear();
        for (const Change& change : kChanges)
            if (change.frame >= frame && change.frame < frame + frames)
                changes.add(change.id, change.frame - frame, static_cast<double>(change.value));
        float* channels[2] = {left.data() + frame, right.data() + frame};
        ASSERT_EQ(plugin.process(channels, channels, frames, &changes), kResultOk);
    }
    ExpectSameBits(left, separate.left);
    ExpectSameBits(right, separate.right);
}

// The output says it is silent once the tail of a note has died away below
// anything a host can keep, and not while it is still heard; the samples
// themselves are what the effect computed.
TEST(Vst3Process, SilentOutputIsFlaggedAndHeardOutputIsNot) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(kRate, 512, kSample32));
    std::vector<float> input = Signal<float>(0);
    input.resize(512);
    std::vector<float> silence(512, 0.0f);
    std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
    float* outs[2] = {out[0].data(), out[1].data()};
    float* loud[2] = {input.data(), input.data()};
    ASSERT_EQ(plugin.process(loud, outs, 512), kResultOk);
    EXPECT_EQ(plugin.outputSilenceFlags, 0u);
    float* quiet[2] = {silence.data(), silence.data()};
    float last = 1;
    for (int block = 0; block < static_cast<int>(kRate) / 512; ++block) {
        ASSERT_EQ(plugin.process(quiet, outs, 512), kResultOk);
        last = std::max(std::fabs(out[0].back()), std::fabs(out[1].back()));
    }
    EXPECT_EQ(plugin.outputSilenceFlags, 3u) << "a second after the input fell silent; last sample " << last;
    ASSERT_EQ(plugin.process(loud, outs, 512), kResultOk);
    EXPECT_EQ(plugin.outputSilenceFlags, 0u);
}

}  // namespace
