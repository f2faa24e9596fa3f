// Audio through the record's processing functions.
#include "AbiHost.h"

#include <cmath>
#include <vector>

namespace {

constexpr vst2::Int32 kFrames = 256;

template <typename Sample>
std::vector<Sample> guitarLikeSignal() {
    std::vector<Sample> signal(kFrames);
    for (vst2::Int32 i = 0; i < kFrames; ++i) {
        signal[static_cast<std::size_t>(i)] = static_cast<Sample>(0.3 * std::sin(0.05 * i) * std::exp(-0.004 * i));
    }
    return signal;
}

class AbiProcess : public AbiFixture {};

TEST_F(AbiProcess, BothPrecisionsWriteTheSameFiniteMonoSignalToBothOutputs) {
    startProcessing();
    std::vector<float> inFloat = guitarLikeSignal<float>();
    std::vector<float> outFloat[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
    float* floatIn[2] = {inFloat.data(), inFloat.data()};
    float* floatOut[2] = {outFloat[0].data(), outFloat[1].data()};
    effect->processReplacing(effect, floatIn, floatOut, kFrames);

    std::vector<double> inDouble = guitarLikeSignal<double>();
    std::vector<double> outDouble[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
    double* doubleIn[2] = {inDouble.data(), inDouble.data()};
    double* doubleOut[2] = {outDouble[0].data(), outDouble[1].data()};
    effect->processDoubleReplacing(effect, doubleIn, doubleOut, kFrames);

    EXPECT_EQ(outFloat[0], outFloat[1]);
    EXPECT_EQ(outDouble[0], outDouble[1]);
    double energy = 0.0;
    for (vst2::Int32 i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(std::isfinite(outFloat[0][static_cast<std::size_t>(i)])) << i;
        ASSERT_TRUE(std::isfinite(outDouble[0][static_cast<std::size_t>(i)])) << i;
        energy += outDouble[0][static_cast<std::size_t>(i)] * outDouble[0][static_cast<std::size_t>(i)];
    }
    EXPECT_GT(energy, 0.0);
    EXPECT_EQ(effect->initialDelay, 5) << "8x oversampling reports its latency from the first block";
}

TEST_F(AbiProcess, InPlaceProcessingMatchesSeparateBuffersOnAFreshInstance) {
    startProcessing();
    std::vector<float> in = guitarLikeSignal<float>();
    std::vector<float> separate[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {separate[0].data(), separate[1].data()};
    effect->processReplacing(effect, inputs, outputs, kFrames);

    const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
    vst2::AEffect* second = entry(AnsweringHost);
    ASSERT_NE(second, nullptr);
    second->dispatcher(second, vst2::effOpen, 0, 0, nullptr, 0.0f);
    second->dispatcher(second, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    second->dispatcher(second, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    std::vector<float> left = guitarLikeSignal<float>();
    std::vector<float> right = guitarLikeSignal<float>();
    float* inPlace[2] = {left.data(), right.data()};
    second->processReplacing(second, inPlace, inPlace, kFrames);
    second->dispatcher(second, vst2::effClose, 0, 0, nullptr, 0.0f);

    EXPECT_EQ(left, separate[0]);
    EXPECT_EQ(right, separate[1]);
}

TEST_F(AbiProcess, AFullLifeEndsWithEverythingReleased) {
    // Run under the address sanitizer, a leak anywhere in the instance fails here.
    startProcessing(48000.0f);
    std::vector<double> in = guitarLikeSignal<double>();
    double* io[2] = {in.data(), in.data()};
    effect->processDoubleReplacing(effect, io, io, 0);
    effect->processDoubleReplacing(effect, io, io, kFrames);
    void* chunk = nullptr;
    dispatch(vst2::effGetChunk, 0, 0, &chunk);
    dispatch(vst2::effMainsChanged, 0, 0);
    EXPECT_EQ(dispatch(vst2::effClose), 1);
}

}  // namespace
