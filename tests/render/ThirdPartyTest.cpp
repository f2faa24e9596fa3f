// SPDX-License-Identifier: GPL-3.0-or-later
// Any VST 2.x effect library renders, not just ours: the Dragonfly reverbs
// from Debian (their only entry point is main) load, take parameters by their
// own display units, and produce a stereo tail.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

class ThirdPartyPlugin : public testing::TestWithParam<const char*> {};

TEST_P(ThirdPartyPlugin, LoadsAndRenders) {
    const std::filesystem::path library = std::filesystem::path("/usr/lib/lxvst") / GetParam();
    // A missing library skips the case instead of failing it, so the suite can run on machines
    // without the package.
    if (!std::filesystem::exists(library)) GTEST_SKIP() << library << " is not installed (dragonfly-reverb-vst)";
    ScratchDirectory scratch;
    Audio input = testSignal(2, 48000, 9600);
    // The samples are interleaved, so the second half of the vector is the second half of the time
    // for both channels: silence from frame 4800 on.
    std::fill(input.samples.begin() + input.samples.size() / 2, input.samples.end(), 0.0f);
    writeAudio(scratch / "in.wav", input, SF_FORMAT_WAV | SF_FORMAT_PCM_24);

    const ProgramResult run = runRender({"-P", library.string(), (scratch / "in.wav").string(), "-o",
                                         (scratch / "out.wav").string(), "-p", "Dry Level=0", "--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 tests for a prefix, so a display such as 0.0 with more digits or a
    // unit after it passes. It expects Dry Level to be parameter 0.
    EXPECT_EQ(listedParameter(run.out, 0).display.rfind("0.0", 0), 0u) << run.out;

    const Audio output = readAudio(scratch / "out.wav");
    EXPECT_EQ(output.channels, 2);
    EXPECT_EQ(output.frames(), input.frames());
    // The output is expected in the input's format, 24-bit WAV.
    EXPECT_EQ(formatOf(scratch / "out.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    float tail = 0.0f;
    // The last quarter starts at frame 7200, well after the input fell silent at 4800, so sound
    // here is the effect's own.
    for (std::size_t i = output.frames() * 3 / 4; i < output.frames(); ++i)
        tail = std::max(tail, std::abs(output.at(i, 0)));
    EXPECT_GT(tail, 0.0f) << "the reverb's tail after the input stops";
}

INSTANTIATE_TEST_SUITE_P(Dragonfly, ThirdPartyPlugin,
                         testing::Values("DragonflyRoomReverb-vst.so", "DragonflyHallReverb-vst.so",
                                         "DragonflyPlateReverb-vst.so", "DragonflyEarlyReflections-vst.so"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // Test names may not hold dashes or dots, so the name is cut at the
                             // first dash: DragonflyRoomReverb.
                             return name.substr(0, name.find('-'));
                         });

}  // namespace
