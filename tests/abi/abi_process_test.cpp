// SPDX-License-Identifier: GPL-3.0-or-later
// Audio through the record's processing functions.
#include "AbiHost.h"
#include "HashOfBits.h"

#include "../effect/TestSignals.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the plug-in through the function pointers of its VST2 record and checks the audio that
// comes back. The first three tests play through the fixture's instance after startProcessing().
// Where a fresh or differently set up instance is needed, the test gets one from the VSTPluginMain
// entry and has to open it, set it up, switch it on, process and close it, in that order. The last
// two tests compare hashes of the output bits and use the same signal, gain and block size, so
// that one 8x hash serves both. Buffers are compared exactly, with no tolerance.
constexpr vst2::Int32 kFrames = 256;

// A sine that starts at zero and decays to about 0.36 of its level by the last frame. It is
// computed in double and then rounded to Sample. It relies on std::sin and std::exp, whose last
// bits may differ between platforms, so it suits comparisons within one run but not stored hashes.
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
    // Both input channels point at one buffer, which makes the source mono.
    float* floatIn[2] = {inFloat.data(), inFloat.data()};
    float* floatOut[2] = {outFloat[0].data(), outFloat[1].data()};
    effect->processReplacing(effect, floatIn, floatOut, kFrames);

    std::vector<double> inDouble = guitarLikeSignal<double>();
    std::vector<double> outDouble[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
    double* doubleIn[2] = {inDouble.data(), inDouble.data()};
    double* doubleOut[2] = {outDouble[0].data(), outDouble[1].data()};
    // This block follows the float one on the same instance, so the two precisions are not
    // compared with each other, just left against right within each.
    effect->processDoubleReplacing(effect, doubleIn, doubleOut, kFrames);

    EXPECT_EQ(outFloat[0], outFloat[1]);
    EXPECT_EQ(outDouble[0], outDouble[1]);
    // Silence would pass the equality and finiteness checks, so the summed squares must also come
    // out above zero.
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

    // The fixture's instance has already played a block, so the in-place run gets a new one that
    // starts from the same state.
    const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
    vst2::AEffect* second = entry(AnsweringHost);
    ASSERT_NE(second, nullptr);
    second->dispatcher(second, vst2::effOpen, 0, 0, nullptr, 0.0f);
    // The outputs are compared bit for bit below, so this rate has to agree with the one
    // startProcessing() sets when called without an argument.
    second->dispatcher(second, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    second->dispatcher(second, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    // Two copies, because each channel's output overwrites its own input. With one shared buffer,
    // left and right could not be checked separately.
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
    // All four channel pointers lead to one buffer here: left and right, input and output.
    double* io[2] = {in.data(), in.data()};
    // A block of zero frames comes first, and the full block after it must still run.
    effect->processDoubleReplacing(effect, io, io, 0);
    effect->processDoubleReplacing(effect, io, io, kFrames);
    void* chunk = nullptr;
    dispatch(vst2::effGetChunk, 0, 0, &chunk);
    dispatch(vst2::effMainsChanged, 0, 0);
    EXPECT_EQ(dispatch(vst2::effClose), 1);
}

// One row of the table: the text the parameter's display must begin with, the normalized value
// that selects it, and the hash of the left output.
struct LibraryRendering {
    const char* oversample;
    float parameter;
    std::uint64_t hash;
};

// A fixed signal through the library at every oversampling setting, stored
// as a hash of the output bits. Every build of the library (Linux, Windows
// x86-64, Windows x86 under its own Wine) must render these same bits: the
// 32-bit calling conventions, record layout, stack alignment and runtime
// change nothing of the arithmetic. The signal is made of additions and
// multiplications only, so every platform feeds the same input.
TEST_F(AbiProcess, EveryBuildRendersTheSameBitsAtEveryOversampling) {
    // The four settings sit at equal steps of the 0 to 1 range: 0, 1/3, 2/3 and 1.
    const std::array<LibraryRendering, 4> table{{
        {"Off", 0.0f, 0x8eee26397f797eefull},
        {"2x", 1.0f / 3.0f, 0xd5ecec46e925cf6eull},
        {"4x", 2.0f / 3.0f, 0x74be3e651f91065bull},
        {"8x", 1.0f, 0x8398c53e993e08f0ull},
    }};
    constexpr vst2::Int32 kGainParameter = 2;
    constexpr vst2::Int32 kOversampleParameter = 9;
    // The loop below hands over whole blocks, so the signal's length must be a multiple of this:
    // 9600 / 480 = 20 blocks. A remainder would run past the ends of the buffers.
    constexpr vst2::Int32 kBlock = 480;
    const std::vector<float> signal = PluckedSignal(9600, 0.9, 2024);
    const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
    // A new instance for each setting, so that no filter or delay state carries over into the next
    // hash.
    for (const LibraryRendering& setting : table) {
        SCOPED_TRACE(setting.oversample);
        vst2::AEffect* instance = entry(AnsweringHost);
        ASSERT_NE(instance, nullptr);
        instance->dispatcher(instance, vst2::effOpen, 0, 0, nullptr, 0.0f);
        instance->dispatcher(instance, vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
        instance->dispatcher(instance, vst2::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        instance->setParameter(instance, kGainParameter, 0.73f);
        instance->setParameter(instance, kOversampleParameter, setting.parameter);
        std::array<char, 64> shown{};
        instance->dispatcher(instance, vst2::effGetParamDisplay, kOversampleParameter, 0, shown.data(), 0.0f);
        // Position 0 means the display starts with the expected text. This catches a wrong index
        // or value mapping before it shows up as a mere hash mismatch.
        EXPECT_EQ(std::string(shown.data()).find(setting.oversample), 0u) << shown.data();
        instance->dispatcher(instance, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);

        std::vector<float> left(signal.size());
        std::vector<float> right(signal.size());
        for (std::size_t start = 0; start < signal.size(); start += kBlock) {
            // The record takes non-const pointers, hence the cast. The same signal feeds all four
            // settings, so the call must leave its inputs unchanged.
            float* inputs[2] = {const_cast<float*>(signal.data()) + start, const_cast<float*>(signal.data()) + start};
            float* outputs[2] = {left.data() + start, right.data() + start};
            instance->processReplacing(instance, inputs, outputs, kBlock);
        }
        instance->dispatcher(instance, vst2::effClose, 0, 0, nullptr, 0.0f);
        // With both channels equal, hashing the left one covers the right as well.
        EXPECT_EQ(left, right);
        EXPECT_EQ(HashOfBits(left), setting.hash) << "0x" << std::hex << HashOfBits(left);
    }
}

// The host calls that lead up to the first block, in the orders hosts use.
struct StartOrder {
    const char* name;
    std::vector<std::pair<vst2::Int32, float>> calls;  // opcode, and the rate or the switch
};

// However a host orders rate and resume, the audio after them is the one of
// that rate (Audacity resumes first, then sets the rate), and the latency is
// on the record before the first block, for hosts that read it at resume.
TEST_F(AbiProcess, TheRateSetLastBeforeABlockIsTheOneItRunsAtWithItsLatencyReportedAtResume) {
    constexpr vst2::Int32 kGainParameter = 2;
    constexpr vst2::Int32 kOversampleParameter = 9;
    constexpr vst2::Int32 kBlock = 480;
    // Equals the 8x row of the table above. A change to the gain, signal, block size or rate in
    // either test means changing both.
    constexpr std::uint64_t kHashAt48k8x = 0x8398c53e993e08f0ull;  // as rendered above
    const auto rate = [](float hz) { return std::pair{vst2::effSetSampleRate, hz}; };
    // The switch travels as a float to share the pair with the rate, and is turned back into an
    // integer when dispatched.
    const auto mains = [](bool on) { return std::pair{vst2::effMainsChanged, on ? 1.0f : 0.0f}; };
    // Each order ends switched on with 48000 as the last rate set, which is why one hash fits them
    // all. A new row must end the same way.
    const std::vector<StartOrder> orders{
        {"rate, then resume", {rate(48000), mains(true)}},
        {"resume at 44.1 kHz, then the rate", {rate(44100), mains(true), rate(48000)}},
        {"the rate only after the first resume", {mains(true), rate(48000)}},
        {"the same rate again while on", {rate(48000), mains(true), rate(48000)}},
        {"off and on again after the change", {rate(44100), mains(true), rate(48000), mains(false), mains(true)}},
    };
    const std::vector<float> signal = PluckedSignal(9600, 0.9, 2024);
    const PluginLibrary::EntryPoint entry = gromblerLibrary().entry("VSTPluginMain");
    for (const StartOrder& order : orders) {
        SCOPED_TRACE(order.name);
        vst2::AEffect* instance = entry(AnsweringHost);
        ASSERT_NE(instance, nullptr);
        instance->dispatcher(instance, vst2::effOpen, 0, 0, nullptr, 0.0f);
        // Block size and parameters stay outside the varied calls, so that just rate and resume
        // differ between the orders.
        instance->dispatcher(instance, vst2::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        instance->setParameter(instance, kGainParameter, 0.73f);
        instance->setParameter(instance, kOversampleParameter, 1.0f);
        for (const auto& [opcode, argument] : order.calls) {
            // The rate goes in the dispatcher's float argument, the switch in its integer value:
            // 1.0f becomes 1.
            if (opcode == vst2::effSetSampleRate)
                instance->dispatcher(instance, opcode, 0, 0, nullptr, argument);
            else
                instance->dispatcher(instance, opcode, 0, static_cast<vst2::IntPtr>(argument), nullptr, 0.0f);
        }
        EXPECT_EQ(instance->initialDelay, 5) << "8x oversampling, before any block";

        std::vector<float> left(signal.size());
        std::vector<float> right(signal.size());
        for (std::size_t start = 0; start < signal.size(); start += kBlock) {
            float* inputs[2] = {const_cast<float*>(signal.data()) + start, const_cast<float*>(signal.data()) + start};
            float* outputs[2] = {left.data() + start, right.data() + start};
            instance->processReplacing(instance, inputs, outputs, kBlock);
        }
        instance->dispatcher(instance, vst2::effClose, 0, 0, nullptr, 0.0f);
        // The hash spans all 20 blocks, so a rate that took effect only after the first block
        // would fail too.
        EXPECT_EQ(HashOfBits(left), kHashAt48k8x) << "0x" << std::hex << HashOfBits(left);
    }
}

}  // namespace
