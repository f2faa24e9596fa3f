// SPDX-License-Identifier: GPL-3.0-or-later
// The audio bridge: block and sample sections in order, exact conversions,
// in-place buffers, precision switches and the floating-point mode.
#include "AdapterFixture.h"
#include "platform/os/DenormalGuard.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Feeds blocks straight to the record's two process functions and compares what the runtime saw
// with what the host gets back. Each test installs a sampleAction or a blockAction on the
// recording runtime. Without a blockAction, DoSampleBlock answers false and the bridge runs the
// sample section for each frame, passing inputs and results through SampleSlots. State kept in the
// runtime lives on from block to block, so the in-place test resets it between its runs. No test
// asks for more frames than this constant.
constexpr std::int32_t kFrames = 64;

// The pointer arrays refer to the object's own vectors and are built after them, in declaration
// order. A copy of the object still points at the vectors of the original until its pointers are
// set again.
template <typename Sample>
struct StereoBuffers {
    std::array<std::vector<Sample>, 2> in{std::vector<Sample>(kFrames), std::vector<Sample>(kFrames)};
    std::array<std::vector<Sample>, 2> out{std::vector<Sample>(kFrames), std::vector<Sample>(kFrames)};
    std::array<Sample*, 2> inPointers{in[0].data(), in[1].data()};
    std::array<Sample*, 2> outPointers{out[0].data(), out[1].data()};
};

class BridgeTest : public AdapterFixture {
protected:
    void processFloat(float** inputs, float** outputs, std::int32_t frames) {
        effect()->processReplacing(effect(), inputs, outputs, frames);
    }
    void processDouble(double** inputs, double** outputs, std::int32_t frames) {
        effect()->processDoubleReplacing(effect(), inputs, outputs, frames);
    }
};

TEST_F(BridgeTest, BlockRunsBlockSectionOnceThenEverySampleInFrameOrder) {
    runtime->sampleAction = [this](RecordingRuntime& r) {
        log.push_back("sample " + std::to_string(static_cast<int>(r.SampleSlots[0])));
    };
    StereoBuffers<float> buffers;
    for (std::int32_t i = 0; i < kFrames; ++i) {
        buffers.in[0][static_cast<std::size_t>(i)] = static_cast<float>(i);
    }
    log.clear();
    processFloat(buffers.inPointers.data(), buffers.outPointers.data(), kFrames);

    std::vector<std::string> expected{"block"};
    for (std::int32_t i = 0; i < kFrames; ++i) {
        expected.push_back("sample " + std::to_string(i));
    }
    EXPECT_EQ(log, expected);
}

TEST_F(BridgeTest, ZeroOrNegativeFrameCountRunsTheBlockSectionOnlyAndLeavesBuffersAlone) {
    runtime->sampleAction = [this](RecordingRuntime&) { log.emplace_back("sample"); };
    for (const std::int32_t frames : {0, -1}) {
        StereoBuffers<float> buffers;
        // A value that no section writes, so any output written for an empty block shows.
        buffers.out[0][0] = 42.0f;
        log.clear();
        processFloat(buffers.inPointers.data(), buffers.outPointers.data(), frames);
        EXPECT_EQ(log, std::vector<std::string>{"block"}) << frames;
        EXPECT_EQ(buffers.out[0][0], 42.0f) << frames;
    }
}

TEST_F(BridgeTest, SinglePrecisionWidensExactlyAndNarrowsToNearest) {
    struct Case {
        float input;
        double written;
    };
    // 0.1f and 0.1 are different numbers: the section must see the float's own value, about
    // 0.1000000015. On the way out, 1/3 has no exact float, so the host gets the nearest one.
    const std::array<Case, 4> cases{
        {{0.1f, 0.1}, {-1.0e-3f, 1.0 / 3.0}, {3.4e38f, -2.7182818284590452}, {1.0f, 1e-30}}};
    for (const Case& c : cases) {
        double seen = 0.0;
        runtime->sampleAction = [&](RecordingRuntime& r) {
            seen = r.SampleSlots[0];
            r.SampleSlots[0] = c.written;
            r.SampleSlots[1] = c.written;
        };
        float in = c.input;
        float outLeft = 0.0f;
        float outRight = 0.0f;
        float* inputs[2] = {&in, &in};
        float* outputs[2] = {&outLeft, &outRight};
        processFloat(inputs, outputs, 1);
        EXPECT_EQ(seen, static_cast<double>(c.input));
        EXPECT_EQ(outLeft, static_cast<float>(c.written));
        EXPECT_EQ(outRight, static_cast<float>(c.written));
    }
}

// What the runtime's block path writes reaches the host as the nearest value
// of its precision, and silence where that is not a finite number: every
// kind of value, at frame counts that end inside and outside a group of four.
TEST_F(BridgeTest, BlockPathOutputsTheHostCannotHoldBecomeSilence) {
    const double kInf = std::numeric_limits<double>::infinity();
    // The smallest double above FLT_MAX. Rounding to nearest would bring it back to FLT_MAX, but
    // the test expects silence, so the range has to be judged before narrowing.
    const double beyondFloat = std::nextafter(static_cast<double>(FLT_MAX), kInf);
    const std::vector<double> written{0.1,         std::nan(""), kInf,   -kInf,   FLT_MAX, -FLT_MAX,
                                      beyondFloat, 1e300,        -1e300, DBL_MAX, -0.0,    -2.5};
    // Walks the 12 values in pairs, so each channel repeats its own six: frame 7 on the right
    // gives 7 * 2 + 1 = 15, and 15 mod 12 = 3, which is minus infinity. Counts of 6 frames or more
    // use every value.
    auto valueAt = [&](std::int32_t frame, int channel) {
        return written[static_cast<std::size_t>(frame * 2 + channel) % written.size()];
    };
    runtime->blockAction = [&](const double* const*, double* const* outputs, std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i) {
            outputs[0][i] = valueAt(i, 0);
            outputs[1][i] = valueAt(i, 1);
        }
    };
    for (std::int32_t frames : {1, 4, 7, 13, 64}) {
        SCOPED_TRACE(frames);
        StereoBuffers<float> single;
        processFloat(single.inPointers.data(), single.outPointers.data(), frames);
        StereoBuffers<double> wide;
        processDouble(wide.inPointers.data(), wide.outPointers.data(), frames);
        for (std::int32_t i = 0; i < frames; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                const double value = valueAt(i, channel);
                // NaN fails every ordered comparison, so this one condition sends NaN, infinities
                // and values too large for a float to 0.
                const float expectedSingle = std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
                const double expectedDouble = std::isfinite(value) ? value : 0.0;
                const auto c = static_cast<std::size_t>(channel);
                const float gotSingle = single.out[c][static_cast<std::size_t>(i)];
                const double gotDouble = wide.out[c][static_cast<std::size_t>(i)];
                // Compared by bytes because == treats -0.0 and 0.0 as equal; a negative zero has
                // to keep its sign.
                EXPECT_EQ(0, std::memcmp(&gotSingle, &expectedSingle, sizeof gotSingle))
                    << value << " -> " << gotSingle;
                EXPECT_EQ(0, std::memcmp(&gotDouble, &expectedDouble, sizeof gotDouble))
                    << value << " -> " << gotDouble;
            }
        }
    }
}

// A stateful sample section that mixes both channels, so that a bridge that
// wrote an output before reading every input of the frame would show.
void crossMix(RecordingRuntime& r) {
    const double left = r.SampleSlots[0];
    const double right = r.SampleSlots[1];
    // Starting from 0 with left 1 and right 2, the state becomes 1 and the outputs 3 and 0. A
    // silent next frame halves the state to 0.5 and gives 0.5 and -0.5.
    r.MouseX = r.MouseX * 0.5 + left;  // any runtime double serves as state
    r.SampleSlots[0] = right + r.MouseX;
    r.SampleSlots[1] = left - r.MouseX;
}

TEST_F(BridgeTest, InPlaceBuffersGiveTheSameOutputAsSeparateOnes) {
    StereoBuffers<float> separate;
    for (std::int32_t i = 0; i < kFrames; ++i) {
        separate.in[0][static_cast<std::size_t>(i)] = std::sin(0.1f * static_cast<float>(i));
        separate.in[1][static_cast<std::size_t>(i)] = std::cos(0.3f * static_cast<float>(i));
    }
    StereoBuffers<float> inPlace = separate;
    // After the copy the pointers still lead to the vectors of separate, and the second run would
    // work on those instead.
    inPlace.inPointers = {inPlace.in[0].data(), inPlace.in[1].data()};

    runtime->sampleAction = crossMix;
    runtime->MouseX = 0.0;
    processFloat(separate.inPointers.data(), separate.outPointers.data(), kFrames);
    runtime->MouseX = 0.0;
    processFloat(inPlace.inPointers.data(), inPlace.inPointers.data(), kFrames);

    EXPECT_EQ(inPlace.in[0], separate.out[0]);
    EXPECT_EQ(inPlace.in[1], separate.out[1]);
}

TEST_F(BridgeTest, SwitchingPrecisionBetweenBlocksKeepsTheRuntimeState) {
    runtime->sampleAction = [](RecordingRuntime& r) {
        r.MouseY += 1.0;  // a frame counter kept by the runtime
        r.SampleSlots[0] = r.MouseY;
        r.SampleSlots[1] = r.SampleSlots[1] + r.MouseY;
    };
    StereoBuffers<float> single;
    StereoBuffers<double> twice;
    processFloat(single.inPointers.data(), single.outPointers.data(), kFrames);
    processDouble(twice.inPointers.data(), twice.outPointers.data(), kFrames);
    processFloat(single.inPointers.data(), single.outPointers.data(), kFrames);

    // The counter runs 1 to 64, 65 to 128 and 129 to 192 over the three blocks, which gives the
    // four values below. The right input is silent and is loaded anew for each frame, so its
    // output equals the counter instead of a growing sum.
    EXPECT_EQ(twice.out[0].front(), kFrames + 1.0);
    EXPECT_EQ(twice.out[0].back(), 2.0 * kFrames);
    EXPECT_EQ(single.out[0].front(), 2.0f * kFrames + 1.0f);
    EXPECT_EQ(single.out[1].back(), 3.0f * kFrames);
}

TEST_F(BridgeTest, DoublePrecisionCopiesValuesUnchanged) {
    const double value = 0.1;
    double seen = 0.0;
    // The section only reads, so the slots pass through to the outputs. 0.1 would change on a
    // detour through float, which makes exact equality a test of the whole path.
    runtime->sampleAction = [&](RecordingRuntime& r) { seen = r.SampleSlots[1]; };
    double in = value;
    double out[2] = {};
    double* inputs[2] = {&in, &in};
    double* outputs[2] = {&out[0], &out[1]};
    processDouble(inputs, outputs, 1);
    EXPECT_EQ(seen, value);
    EXPECT_EQ(out[0], value);
    EXPECT_EQ(out[1], value);
}

#if defined(__SSE__)
TEST_F(BridgeTest, SamplesRunWithDenormalsFlushedAndTheCallersModeComesBack) {
    constexpr unsigned kFlushBits = DenormalGuard::kFlushToZero | DenormalGuard::kDenormalsAreZero;
    const unsigned before = _mm_getcsr();
    // Both bits are cleared first, so that finding them set in the section proves the bridge set
    // them.
    _mm_setcsr(before & ~kFlushBits);
    const unsigned callerMode = _mm_getcsr();

    unsigned seenMode = 0;
    double denormalProduct = 1.0;
    runtime->sampleAction = [&](RecordingRuntime& r) {
        seenMode = _mm_getcsr();
        // volatile keeps the product from being computed at compile time. 1e-310 lies below the
        // smallest normal double, about 2.2e-308, so it becomes 0 only with flushing on.
        volatile double tiny = 1e-300;
        denormalProduct = tiny * 1e-10;
        r.SampleSlots[0] = 0.0;
    };
    double in = 0.0;
    double out[2] = {};
    double* inputs[2] = {&in, &in};
    double* outputs[2] = {&out[0], &out[1]};
    processDouble(inputs, outputs, 1);
    // Read before the next line restores the mode the test started with, which would hide what the
    // bridge left behind.
    const unsigned afterMode = _mm_getcsr();
    _mm_setcsr(before);

    EXPECT_EQ(seenMode & kFlushBits, kFlushBits);
    EXPECT_EQ(denormalProduct, 0.0);
    EXPECT_EQ(afterMode, callerMode);
}
#endif

}  // namespace
