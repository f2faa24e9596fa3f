// SPDX-License-Identifier: GPL-3.0-or-later
// A render through grombler-render is the plug-in's own output, sample for
// sample: the same file processed in-process through the same library must
// give identical floats, whatever the block size, precision or channel layout.
#include "DemoRiff.h"
#include "InProcessHost.h"
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

struct MatchCase {
    const char* name;
    int channels;
    int blockSize;
    bool doublePrecision;
    std::vector<std::pair<int, float>> parameters;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class RenderMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(RenderMatch, EqualsInProcessProcessing) {
    const MatchCase& c = GetParam();
    ScratchDirectory scratch;
    const Audio input = testSignal(c.channels, 44100, 11025);
    writeAudio(scratch / "in.wav", input, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

    std::vector<std::string> args = {(scratch / "in.wav").string(), "-o", (scratch / "out.wav").string(), "-b",
                                     std::to_string(c.blockSize)};
    if (c.doublePrecision) args.insert(args.end(), {"--precision", "double"});
    for (const auto& [index, value] : c.parameters) {
        char setting[64];
        std::snprintf(setting, sizeof setting, "%d=@%.9g", index, static_cast<double>(value));
        args.insert(args.end(), {"-p", setting});
    }
    const ProgramResult run = runRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Audio rendered = readAudio(scratch / "out.wav");
    const Audio expected =
        processInProcess(GROMBLER_LIBRARY, input, {c.blockSize, c.doublePrecision, c.parameters, {}});
    // The output has the input's channels, each the plug-in's output of that number.
    ASSERT_EQ(rendered.channels, c.channels);
    ASSERT_EQ(rendered.sampleRate, 44100);
    ASSERT_EQ(rendered.frames(), input.frames());
    for (std::size_t i = 0; i < rendered.frames(); ++i) {
        for (int channel = 0; channel < c.channels; ++channel) {
            ASSERT_EQ(rendered.at(i, channel), expected.at(i, channel)) << "frame " << i << " channel " << channel;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Renders, RenderMatch,
    testing::Values(MatchCase{"StereoDefaults", 2, 512, false, {}}, MatchCase{"MonoFeedsBothInputs", 1, 512, false, {}},
                    MatchCase{"OddBlocksWithSettings", 2, 100, false, {{2, 0.3f}, {3, 0.2f}, {8, 0.75f}, {9, 0.4f}}},
                    MatchCase{"SingleFrameBlocks", 1, 1, false, {{9, 0.0f}}},
                    MatchCase{"LargestBlocks", 2, 8192, false, {{5, 0.1f}, {7, 0.9f}}},
                    MatchCase{"DoublePrecision", 2, 256, true, {{2, 0.6f}, {9, 0.7f}}}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

// A channel picked out of a wider file sounds exactly like a mono file of
// that channel alone.
TEST(RenderChannels, ChosenChannelEqualsMonoFileOfIt) {
    ScratchDirectory scratch;
    const Audio wide = testSignal(3, 48000, 4800);
    Audio second{1, 48000, {}};
    for (std::size_t i = 0; i < wide.frames(); ++i) second.samples.push_back(wide.at(i, 1));
    writeAudio(scratch / "wide.wav", wide, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "second.wav", second, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

    const ProgramResult picked =
        runRender({(scratch / "wide.wav").string(), "--channel", "2", "-o", (scratch / "picked.wav").string()});
    const ProgramResult mono = runRender({(scratch / "second.wav").string(), "-o", (scratch / "mono.wav").string()});
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    ASSERT_EQ(mono.exitCode, 0) << mono.err;
    EXPECT_EQ(readAudio(scratch / "picked.wav").samples, readAudio(scratch / "mono.wav").samples);
}

// The demo is fixed: the dry riff written out renders exactly like the
// built-in one, and it is the eight-odd seconds at 48 kHz it claims to be.
TEST(RenderDemo, BuiltInRiffIsTheDryFile) {
    ScratchDirectory scratch;
    const ProgramResult dry = runRender({"--dry", "-o", (scratch / "dry.wav").string()});
    const ProgramResult builtIn = runRender({"-o", (scratch / "built-in.wav").string()});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    ASSERT_EQ(builtIn.exitCode, 0) << builtIn.err;
    const ProgramResult fromFile =
        runRender({(scratch / "dry.wav").string(), "-o", (scratch / "from-file.wav").string()});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;

    const Audio riff = readAudio(scratch / "dry.wav");
    EXPECT_EQ(riff.channels, 1);
    EXPECT_EQ(riff.sampleRate, kDemoSampleRate);
    EXPECT_EQ(riff.samples, synthesiseDemoRiff());
    EXPECT_GT(riff.frames(), 8u * kDemoSampleRate);
    EXPECT_EQ(readAudio(scratch / "built-in.wav").samples, readAudio(scratch / "from-file.wav").samples);
    EXPECT_NE(builtIn.out.find("frames"), std::string::npos);
    EXPECT_NE(builtIn.out.find("realtime"), std::string::npos);
    EXPECT_NE(builtIn.out.find("dBFS"), std::string::npos);
    EXPECT_NE(builtIn.out.find("latency"), std::string::npos);
}

}  // namespace
