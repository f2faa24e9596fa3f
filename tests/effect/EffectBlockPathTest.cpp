// SPDX-License-Identifier: GPL-3.0-or-later
// The block path against the per-frame definition: two effects set up alike,
// one driven frame by frame through DoSample, the other through whole blocks,
// must give the same bits on both outputs and end every block with the same
// variables, through parameter changes, standby, bursts of non-finite and
// very loud input, and a change of sample rate. Run for every stage kernel
// the CPU has.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "HostedEffect.h"
#include "TestSignals.h"
#include "effect/TTavrinEffect.h"
#include "reference/FlushDenormalsScope.h"

namespace {

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The left input; single precision is what a float host can send, double
// precision also uses the bits a float cannot hold.
std::vector<double> TestInput(size_t frames, bool doublePrecision) {
    std::vector<float> plucked = PluckedSignal(frames, 0.9, 31);
    std::vector<double> left(plucked.begin(), plucked.end());
    if (doublePrecision)
        for (size_t i = 0; i < frames; ++i) left[i] += 1e-9 * static_cast<double>(i % 7);
    // Bursts: not a number, both infinities, and +40 dBFS (100 times full scale).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        size_t start, length;
        double value;
    } bursts[] = {{700, 1, nan}, {2100, 5, inf}, {2106, 2, -inf}, {3300, 400, 100}, {3900, 3, -100}, {6100, 1, nan}};
    for (const auto& burst : bursts)
        for (size_t i = burst.start; i < burst.start + burst.length && i < frames; ++i) left[i] = burst.value;
    return left;
}

class TwinEffects {
public:
    TwinEffects(double rate, OversampledKernel kernel) {
        for (TTavrinEffect* effect : {&frameWise(), &blockWise()}) {
            effect->DoReset();
            effect->DoInit();
            effect->sampleRate = rate;
            effect->DoSlider();
        }
        blockWise().UseOversampledKernel(kernel);
    }

    void Set(int slider, double value) {
        for (TTavrinEffect* effect : {&frameWise(), &blockWise()}) {
            effect->SliderValues[slider] = value;
            effect->DoSlider();
        }
    }

    void SetRate(double rate) {
        for (TTavrinEffect* effect : {&frameWise(), &blockWise()}) {
            effect->sampleRate = rate;
            effect->DoSlider();
        }
    }

    // One host block on both; the right input differs from the left so that
    // a path that read it would show.
    ::testing::AssertionResult Run(const double* left, size_t frames) {
        preamp_reference::FlushDenormalsScope mode;
        std::vector<double> right(frames);
        for (size_t i = 0; i < frames; ++i) right[i] = 0.5 - left[i];

        std::vector<double> frameLeft(frames), frameRight(frames);
        frameWise().DoBlock();
        for (size_t i = 0; i < frames; ++i) {
            frameWise().SampleSlots[0] = left[i];
            frameWise().SampleSlots[1] = right[i];
            frameWise().DoSample();
            frameLeft[i] = frameWise().SampleSlots[0];
            frameRight[i] = frameWise().SampleSlots[1];
        }

        std::vector<double> blockLeft(frames), blockRight(frames);
        const double* inputs[2] = {left, right.data()};
        double* outputs[2] = {blockLeft.data(), blockRight.data()};
        blockWise().DoBlock();
        if (!blockWise().DoSampleBlock(inputs, outputs, static_cast<std::int32_t>(frames)))
            return ::testing::AssertionFailure() << "no block path";

        if (!SameBits(frameLeft, blockLeft) || !SameBits(frameRight, blockRight))
            return ::testing::AssertionFailure() << "outputs differ";
        if (std::memcmp(&frameWise().SampleSlots[0], &blockWise().SampleSlots[0], 2 * sizeof(double)) != 0)
            return ::testing::AssertionFailure() << "slots differ";
        const PreampVariables& a = frameWise();
        const PreampVariables& b = blockWise();
        if (std::memcmp(&a, &b, sizeof(PreampVariables)) != 0)
            return ::testing::AssertionFailure() << "variables differ";
        return ::testing::AssertionSuccess();
    }

private:
    TTavrinEffect& frameWise() { return *effects_[0]; }
    TTavrinEffect& blockWise() { return *effects_[1]; }
    std::unique_ptr<TTavrinEffect> effects_[2] = {std::make_unique<TTavrinEffect>(), std::make_unique<TTavrinEffect>()};
};

// Oversampling setting, Stages value, double precision.
using BlockCase = std::tuple<int, double, bool>;

class EffectBlockPath : public ::testing::TestWithParam<BlockCase> {};

TEST_P(EffectBlockPath, GivesThePerFrameBits) {
    const auto [oversample, stages, doublePrecision] = GetParam();
    const size_t blockSizes[] = {1, 2, 3, 64, 333, 512, 4096};
    constexpr int kRounds = 2;
    size_t total = 0;
    for (size_t size : blockSizes) total += kRounds * size;
    const std::vector<double> left = TestInput(total, doublePrecision);

    // What changes between blocks, by block number. Gain 25 and -0.6 are far
    // outside the slider's range: only a restored state can hold them, and
    // they drive the stages into their guards.
    const struct {
        int block;
        int slider;  // 0: the sample rate changes to value
        double value;
    } changes[] = {{2, 3, 0.35}, {3, 5, 0},   {4, 3, 25},     {5, 5, 1},     {5, 3, -0.6},
                   {6, 16, 9.5}, {6, 3, 0.8}, {7, 0, 96000},  {8, 1, 80},    {9, 5, 0},
                   {10, 5, 1},   {11, 3, 1},  {12, 0, 44100}, {12, 13, 0.9}, {13, 2, 12}};

    for (const NamedOversampledKernel& kernel : AvailableOversampledKernels()) {
        SCOPED_TRACE(kernel.name);
        TwinEffects twins(48000, kernel.kernel);
        twins.Set(20, oversample);
        twins.Set(4, stages);
        size_t position = 0;
        for (int block = 0; block < kRounds * 7; ++block) {
            for (const auto& change : changes) {
                if (change.block != block) continue;
                if (change.slider == 0)
                    twins.SetRate(change.value);
                else
                    twins.Set(change.slider, change.value);
            }
            const size_t frames = blockSizes[block % 7];
            ASSERT_TRUE(twins.Run(left.data() + position, frames)) << "block " << block << " of " << frames;
            position += frames;
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<BlockCase>& info) {
    const char* settings[] = {"Off", "2x", "4x", "8x"};
    const auto [oversample, stages, doublePrecision] = info.param;
    std::string name = std::string(settings[oversample]) + "_Stages" + std::to_string(static_cast<int>(stages));
    if (stages != std::trunc(stages)) name += "_5";
    return name + (doublePrecision ? "_Double" : "_Single");
}

INSTANTIATE_TEST_SUITE_P(EverySetting, EffectBlockPath,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 7.5, 0.0, 3.0),
                                            ::testing::Bool()),
                         CaseName);

// Through the binary interface: the bridge hands blocks to the block path in
// both precisions, in place or not, and what leaves it equals the per-frame
// path narrowed (with the non-finite guard) the way the bridge narrows.
TEST(EffectBlockPathHosted, BridgeGivesThePerFrameBits) {
    constexpr float kRate = 48000;
    constexpr vst2::Int32 kFrames = 1000;  // more than one stretch of the single-precision bridge
    const std::vector<double> left = TestInput(kFrames, true);

    // The per-frame outputs of an identically hosted instance.
    HostedEffect reference(kRate, kFrames);
    std::vector<double> expected(kFrames);
    {
        preamp_reference::FlushDenormalsScope mode;
        TTavrinEffect& effect = reference.effect();
        effect.DoBlock();
        for (vst2::Int32 i = 0; i < kFrames; ++i) {
            effect.SampleSlots[0] = left[static_cast<size_t>(i)];
            effect.DoSample();
            expected[static_cast<size_t>(i)] = std::isfinite(effect.SampleSlots[0]) ? effect.SampleSlots[0] : 0;
        }
    }

    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        HostedEffect doubleHost(kRate, kFrames);
        std::vector<double> inLeft = left, inRight(kFrames, 0.25), outLeft(kFrames), outRight(kFrames);
        double* doubleInputs[2] = {inLeft.data(), inRight.data()};
        double* doubleOutputs[2] = {inPlace ? inLeft.data() : outLeft.data(),
                                    inPlace ? inRight.data() : outRight.data()};
        doubleHost.process(doubleInputs, doubleOutputs, kFrames);
        EXPECT_TRUE(SameBits(std::vector<double>(doubleOutputs[0], doubleOutputs[0] + kFrames), expected));
        EXPECT_TRUE(SameBits(std::vector<double>(doubleOutputs[1], doubleOutputs[1] + kFrames), expected));
    }

    // Single precision: the same signal as floats, against the per-frame path fed the same floats.
    HostedEffect floatReference(kRate, kFrames);
    std::vector<float> floatLeft(left.begin(), left.end());
    std::vector<float> floatExpected(kFrames);
    {
        preamp_reference::FlushDenormalsScope mode;
        TTavrinEffect& effect = floatReference.effect();
        effect.DoBlock();
        for (vst2::Int32 i = 0; i < kFrames; ++i) {
            effect.SampleSlots[0] = floatLeft[static_cast<size_t>(i)];
            effect.DoSample();
            const double out = effect.SampleSlots[0];
            floatExpected[static_cast<size_t>(i)] =
                std::fabs(out) <= std::numeric_limits<float>::max() ? static_cast<float>(out) : 0.0f;
        }
    }
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        HostedEffect floatHost(kRate, kFrames);
        std::vector<float> inLeft = floatLeft, inRight(kFrames, 0.25f), outLeft(kFrames), outRight(kFrames);
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {inPlace ? inLeft.data() : outLeft.data(), inPlace ? inRight.data() : outRight.data()};
        floatHost.process(inputs, outputs, kFrames);
        EXPECT_EQ(0, std::memcmp(outputs[0], floatExpected.data(), kFrames * sizeof(float)));
        EXPECT_EQ(0, std::memcmp(outputs[1], floatExpected.data(), kFrames * sizeof(float)));
    }
}

}  // namespace
