// SPDX-License-Identifier: GPL-3.0-or-later
// What a plug-in validator checks in every output sample: no NaN, no
// infinity, no subnormal, at the usual rates and at awkward block sizes, in
// both precisions, with the controls at their defaults and at both ends; and
// that hostile input (NaN, infinities, huge values) never reaches the output
// and never silences the effect for good.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <tuple>

namespace {

// Runs noise and extreme input through freshly created instances and inspects the samples that
// come out. The first suite crosses sample rate, block size, control setting and precision, and
// stops at the first bad sample, which it reports by frame. The second sends one extreme value
// through three successive blocks of the same instance, so damage left in its internal state would
// show in the last block. Both start the plug-in, then move the controls with Apply, then process.
enum class Controls { Defaults, AllAtMinimum, AllAtMaximum };

// The texts end up in test names, so they must stay distinct and free of spaces and punctuation.
const char* NameOf(Controls controls) {
    switch (controls) {
    case Controls::Defaults:
        return "Defaults";
    case Controls::AllAtMinimum:
        return "AllAtMinimum";
    case Controls::AllAtMaximum:
        return "AllAtMaximum";
    }
    return "";
}

// Defaults changes nothing, so that setting holds only for an instance whose parameters have not
// been moved yet.
void Apply(HostedPlugin& plugin, Controls controls) {
    if (controls == Controls::Defaults) return;
    // Parameters are set on a 0 to 1 scale, whatever range the control shows.
    const float value = controls == Controls::AllAtMinimum ? 0.0f : 1.0f;
    for (vst2::Int32 p = 0; p < kParameterCount; ++p) {
        // Standby at its minimum mutes everything, which proves nothing.
        plugin.setParameter(p, p == kStandby ? 1.0f : value);
    }
}

// Processes frames of noise in blocks of blockSize and checks every output
// sample of both channels; answers the first bad sample's description.
template <typename Sample>
std::string FirstUncleanOutput(HostedPlugin& plugin, int blockSize, int totalFrames, NoiseSource& noise) {
    StereoBuffers<Sample> block(static_cast<std::size_t>(blockSize));
    // Only whole blocks are processed, so the total is rounded up: 8192 frames in blocks of 333
    // take 25 blocks, or 8325 frames.
    for (int done = 0; done < totalFrames; done += blockSize) {
        FillWithNoise(block.inputLeft, noise);
        FillWithNoise(block.inputRight, noise);
        plugin.process(block.inputs(), block.outputs(), blockSize);
        for (int i = 0; i < blockSize; ++i) {
            for (const Sample s :
                 {block.outputLeft[static_cast<std::size_t>(i)], block.outputRight[static_cast<std::size_t>(i)]}) {
                // The frame is counted from the start of the run, not of the block: index 5 in the
                // third block of 333 is reported as frame 671.
                if (!IsCleanSample(s)) return "frame " + std::to_string(done + i) + ": " + std::to_string(s);
            }
        }
    }
    // Reached only after every sample of every block has passed.
    return {};
}

using OutputCase = std::tuple<float, int, Controls, bool>;

class ValidatorOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(ValidatorOutput, NoiseGivesOnlyCleanSamples) {
    const auto [rate, blockSize, controls, doublePrecision] = GetParam();
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    plugin.start(rate, blockSize);
    Apply(plugin, controls);
    // The seed depends on the block size alone, so cases that differ in rate, controls or
    // precision start from the same seed.
    NoiseSource noise(0x5eed + static_cast<std::uint64_t>(blockSize));
    // At least four blocks, and at least 8192 frames: size 1 gives 8192 blocks, size 4096 gives
    // four.
    const int totalFrames = std::max(4 * blockSize, 8192);
    const std::string bad = doublePrecision ? FirstUncleanOutput<double>(plugin, blockSize, totalFrames, noise)
                                            : FirstUncleanOutput<float>(plugin, blockSize, totalFrames, noise);
    EXPECT_EQ(bad, "");
}

// Makes 3 x 5 x 3 x 2 = 90 cases.
INSTANTIATE_TEST_SUITE_P(
    RatesAndBlockSizes, ValidatorOutput,
    testing::Combine(testing::Values(44100.0f, 48000.0f, 96000.0f), testing::Values(1, 64, 333, 512, 4096),
                     testing::Values(Controls::Defaults, Controls::AllAtMinimum, Controls::AllAtMaximum),
                     testing::Bool()),
    [](const testing::TestParamInfo<OutputCase>& info) {
        // The cast to int drops the decimal point, which a test name may not contain; a result is
        // 44100Hz_333Frames_Defaults_Double.
        return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz_" +
               std::to_string(std::get<1>(info.param)) + "Frames_" + NameOf(std::get<2>(info.param)) +
               (std::get<3>(info.param) ? "_Double" : "_Single");
    });

// Held as double and converted to the sample type only when written into the input.
struct HostileInput {
    const char* name;
    double value;
};

// 1e30 stays finite as a float, and FLT_MAX is the largest float that does. 1e-40 is subnormal as
// a float but an ordinary number as a double, so that row means something different in each
// precision.
const HostileInput kHostileInputs[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"PlusInfinity", std::numeric_limits<double>::infinity()},
    {"MinusInfinity", -std::numeric_limits<double>::infinity()},
    {"Plus1e30", 1e30},
    {"Minus1e30", -1e30},
    {"FloatMax", FLT_MAX},
    {"Subnormal", 1e-40},
};

using HostileCase = std::tuple<HostileInput, Controls, bool>;

class HostileInputs : public testing::TestWithParam<HostileCase> {
protected:
    // Three blocks: the hostile value sprinkled into noise, a block of
    // nothing else, then plain noise, which must come out clean and audible.
    template <typename Sample>
    void run(double hostile) {
        // Must not exceed the block size the test passes to start.
        constexpr int kFrames = 512;
        StereoBuffers<Sample> block(kFrames);
        NoiseSource noise(0xbad);
        for (int pass = 0; pass < 3; ++pass) {
            FillWithNoise(block.inputLeft, noise);
            FillWithNoise(block.inputRight, noise);
            for (int i = 0; i < kFrames; ++i) {
                // The first pass hits frames 3, 10, 17 and so on up to 507, 73 of the 512, leaving
                // noise between them.
                if (pass == 1 || (pass == 0 && i % 7 == 3)) {
                    block.inputLeft[static_cast<std::size_t>(i)] = static_cast<Sample>(hostile);
                    block.inputRight[static_cast<std::size_t>(i)] = static_cast<Sample>(hostile);
                }
            }
            plugin.process(block.inputs(), block.outputs(), kFrames);
            double energy = 0;
            for (int i = 0; i < kFrames; ++i) {
                const Sample left = block.outputLeft[static_cast<std::size_t>(i)];
                const Sample right = block.outputRight[static_cast<std::size_t>(i)];
                // Checked in all three passes, so the output must be finite even while the input
                // is not.
                ASSERT_TRUE(std::isfinite(left) && std::isfinite(right))
                    << "pass " << pass << " frame " << i << ": " << left << " " << right;
                // Squares cannot cancel each other out, so a silent left channel sums to exactly
                // 0.
                energy += static_cast<double>(left) * static_cast<double>(left);
            }
            // Only this pass has nothing but noise as input, so only here is silence a failure.
            if (pass == 2) {
                EXPECT_GT(energy, 0.0) << "the effect stayed silent after the hostile input";
            }
        }
    }

    // Kept across the three passes on purpose: a new instance for each would hide a value stuck in
    // the effect's state.
    HostedPlugin plugin;
};

TEST_P(HostileInputs, NeverReachTheOutput) {
    const auto [input, controls, doublePrecision] = GetParam();
    ASSERT_TRUE(plugin.created());
    plugin.start(44100.0f, 512);
    Apply(plugin, controls);
    if (doublePrecision)
        run<double>(input.value);
    else
        run<float>(input.value);
}

// Makes 7 x 3 x 2 = 42 cases, with names such as NaN_Defaults_Single.
INSTANTIATE_TEST_SUITE_P(Values, HostileInputs,
                         testing::Combine(testing::ValuesIn(kHostileInputs),
                                          testing::Values(Controls::Defaults, Controls::AllAtMinimum,
                                                          Controls::AllAtMaximum),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_Double" : "_Single");
                         });

}  // namespace
