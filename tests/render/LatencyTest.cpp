// SPDX-License-Identifier: GPL-3.0-or-later
// --compensate-latency: the plug-in's reported delay is trimmed from the
// start and the tail rendered, so an impulse at the input's first sample
// peaks at the output's first sample; without it the peak sits at the delay,
// which --info reports too.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <cmath>

namespace {

// An oversampling setting, as it is written on the command line, and the delay in whole samples
// that it must cause and report.
struct LatencyCase {
    const char* oversample;
    std::size_t latency;
};

void PrintTo(const LatencyCase& c, std::ostream* os) { *os << c.oversample; }

// Finds the frame with the largest magnitude in the first channel. Among equal peaks the earliest
// wins, and silent or empty audio gives 0, so a result of 0 alone does not prove that there was a
// peak.
std::size_t peakFrame(const Audio& audio) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < audio.frames(); ++i) {
        if (std::abs(audio.at(i, 0)) > std::abs(audio.at(best, 0))) best = i;
    }
    return best;
}

class LatencyCompensation : public testing::TestWithParam<LatencyCase> {};

TEST_P(LatencyCompensation, AlignsAnImpulseWithTheInput) {
    ScratchDirectory scratch;
    Audio impulse{1, 48000, std::vector<float>(4096, 0.0f)};
    impulse.samples[0] = 0.5f;
    writeAudio(scratch / "impulse.wav", impulse, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // The input path has to stay first: the --info run at the end reuses this list and drops its
    // first element.
    const std::vector<std::string> settings = {(scratch / "impulse.wav").string(),
                                               "-p",
                                               std::string("Oversample=") + GetParam().oversample,
                                               "-p",
                                               "Gain=0.1",
                                               "-p",
                                               "Stages=5",
                                               "-p",
                                               "Input HP Cutoff=0"};

    std::vector<std::string> compensated = settings;
    compensated.insert(compensated.end(), {"--compensate-latency", "-o", (scratch / "aligned.wav").string()});
    std::vector<std::string> plain = settings;
    plain.insert(plain.end(), {"-o", (scratch / "delayed.wav").string()});
    const ProgramResult aligned = runRender(compensated);
    const ProgramResult delayed = runRender(plain);
    ASSERT_EQ(aligned.exitCode, 0) << aligned.err;
    ASSERT_EQ(delayed.exitCode, 0) << delayed.err;

    const Audio alignedAudio = readAudio(scratch / "aligned.wav");
    const Audio delayedAudio = readAudio(scratch / "delayed.wav");
    // Trimming the start must not shorten the file. The frames lost there are made up at the end,
    // so 4096 go in and 4096 come out.
    EXPECT_EQ(alignedAudio.frames(), impulse.frames());
    EXPECT_EQ(peakFrame(alignedAudio), 0u);
    // Also guards the check above: a silent render would give 0 there too, but cannot give the
    // delay here.
    EXPECT_EQ(peakFrame(delayedAudio), GetParam().latency);
    // The trimmed render is the plain one moved forward by the delay.
    for (std::size_t i = 0; i + GetParam().latency < delayedAudio.frames(); ++i) {
        // With a delay of 3, frame 0 here must equal frame 3 of the plain render, and so on to its
        // end. Equality is exact because both runs process the same samples with the same
        // settings. The last frames of the trimmed render have no counterpart and are not
        // compared. Adding the delay in the loop condition avoids an unsigned subtraction that
        // could wrap.
        ASSERT_EQ(alignedAudio.at(i, 0), delayedAudio.at(i + GetParam().latency, 0)) << "frame " << i;
    }
    const std::string reported = "latency      " + std::to_string(GetParam().latency) + " samples";
    EXPECT_NE(aligned.out.find(reported + " (compensated)"), std::string::npos) << aligned.out;
    EXPECT_NE(delayed.out.find(reported), std::string::npos) << delayed.out;
    // --info tells what a render with the same settings reports.
    std::vector<std::string> info = settings;
    // Removes the input path, leaving only the parameter settings, since the delay depends on
    // them.
    info.erase(info.begin());
    info.push_back("--info");
    const ProgramResult described = runRender(info);
    ASSERT_EQ(described.exitCode, 0) << described.err;
    // The newline straight after "samples" rules out a "(compensated)" note, as nothing is
    // compensated here.
    EXPECT_NE(described.out.find(reported + "\n"), std::string::npos) << described.out;
}

INSTANTIATE_TEST_SUITE_P(Oversampling, LatencyCompensation,
                         testing::Values(LatencyCase{"2x", 3}, LatencyCase{"4x", 4}, LatencyCase{"8x", 5}),
                         [](const testing::TestParamInfo<LatencyCase>& info) {
                             // Gives names such as Oversample2x, which keep to the letters and
                             // digits that GoogleTest accepts.
                             return std::string("Oversample") + info.param.oversample;
                         });

}  // namespace
