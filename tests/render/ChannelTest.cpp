// SPDX-License-Identifier: GPL-3.0-or-later
// Output channels follow the input: a mono DI gives a mono file (the plug-in's
// first output), a stereo file a stereo one; --channels chooses. A stereo
// file into a plug-in that only hears its first input gets a warning that
// names --channel, instead of a silently dropped right channel.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>

namespace {

struct ChannelCase {
    const char* name;
    int inputChannels;
    std::vector<std::string> options;
    int outputChannels;
    bool warnsOfUnheardChannels;
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class Channels : public testing::TestWithParam<ChannelCase> {};

TEST_P(Channels, FollowTheInputUnlessChosen) {
    const ChannelCase& c = GetParam();
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(c.inputChannels, 48000, 2400), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<std::string> args = {(scratch / "in.wav").string(), "-o", (scratch / "out.wav").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramResult run = runRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readAudio(scratch / "out.wav").channels, c.outputChannels);
    const bool warned = run.err.find("only processes its first input") != std::string::npos;
    EXPECT_EQ(warned, c.warnsOfUnheardChannels) << run.err;
    if (warned) {
        EXPECT_NE(run.err.find("--channel N"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, Channels,
                         testing::Values(ChannelCase{"MonoGivesMono", 1, {}, 1, false},
                                         ChannelCase{"StereoGivesStereoAndAWarning", 2, {}, 2, true},
                                         ChannelCase{"ChosenChannelGivesMono", 2, {"--channel", "2"}, 1, false},
                                         ChannelCase{"MonoToStereoOnRequest", 1, {"--channels", "2"}, 2, false},
                                         ChannelCase{"StereoToMonoOnRequest", 2, {"--channels", "1"}, 1, true},
                                         ChannelCase{"DryStereoStaysStereo", 2, {"--dry"}, 2, false},
                                         ChannelCase{"DryChosenChannel", 2, {"--dry", "--channel", "2"}, 1, false}),
                         [](const testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

// The mono file's one channel is the plug-in's first output, the same one a
// two-channel render of it carries first.
TEST(Channels, MonoOutputIsTheFirstPluginOutput) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 2400), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    ASSERT_EQ(runRender({(scratch / "in.wav").string(), "-o", (scratch / "mono.wav").string()}).exitCode, 0);
    ASSERT_EQ(
        runRender({(scratch / "in.wav").string(), "--channels", "2", "-o", (scratch / "two.wav").string()}).exitCode,
        0);
    const Audio mono = readAudio(scratch / "mono.wav");
    const Audio two = readAudio(scratch / "two.wav");
    ASSERT_EQ(mono.frames(), two.frames());
    for (std::size_t i = 0; i < mono.frames(); ++i) ASSERT_EQ(mono.at(i, 0), two.at(i, 0)) << "frame " << i;
}

TEST(Channels, MoreThanThePluginHasIsAnError) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ProgramResult run =
        runRender({(scratch / "in.wav").string(), "--channels", "3", "-o", (scratch / "out.wav").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--channels 3 is more than the 2 plug-in outputs"), std::string::npos) << run.err;
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"in.wav"});
}

}  // namespace
