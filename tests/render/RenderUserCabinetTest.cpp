// SPDX-License-Identifier: GPL-3.0-or-later
// --ir with Grombler is the plug-in's own cabinet playing the response from
// its state: a render equals, to the bit, the plug-in restored with a state
// that holds the same response, and the cabinet adds no delay of its own.
#include "InProcessHost.h"
#include "RenderHarness.h"
#include "audiofile/ImpulseResponseFile.h"
#include "effect/UserCabinetChunk.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace {

// A cabinet-like response that starts at its first sample (so nothing of it
// is trimmed) and differs per channel.
Audio cabinetResponse(int channels, int sampleRate, std::size_t frames) {
    Audio response{channels, sampleRate, std::vector<float>(frames * static_cast<std::size_t>(channels))};
    // At i = 0 the exponential and the cosine are both 1, so every channel starts at 0.6, its
    // largest value. Channel 0 then turns by 0.14 radians a frame and channel 1 by 0.21, which
    // makes swapped channels show up.
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            response.samples[i * channels + c] =
                static_cast<float>(0.6 * std::exp(-5.0 * i / frames) * std::cos(0.07 * (c + 2) * i));
    return response;
}

struct StateCase {
    const char* name;
    int inputChannels;
    int responseChannels;
    int responseRate;
    int blockSize;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of its raw
// bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class UserCabinetRender : public testing::TestWithParam<StateCase> {};

TEST_P(UserCabinetRender, EqualsThePluginRestoredWithTheResponseInItsState) {
    const StateCase& c = GetParam();
    ScratchDirectory scratch;
    const Audio input = testSignal(c.inputChannels, 48000, 9600);
    writeAudio(scratch / "di.wav", input, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // The length is a twentieth of a second at the response's own rate: 2400 frames at 48000, 4800
    // at 96000.
    writeAudio(scratch / "cab.wav", cabinetResponse(c.responseChannels, c.responseRate, c.responseRate / 20),
               SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    const ProgramResult run = runRender({(scratch / "di.wav").string(), "--ir", (scratch / "cab.wav").string(), "-b",
                                         std::to_string(c.blockSize), "-o", (scratch / "out.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The expected side reads the very file that --ir was given, so the rounding to 24 bits is the
    // same on both sides and exact equality can be asked for. 48000 is the input's rate, not the
    // response's.
    ImpulseResponseRead read = ReadImpulseResponseFile(scratch / "cab.wav", 48000);
    // The message is evaluated only when the assertion fails. That matters, because std::get for
    // the refusal would throw while the variant holds a cabinet.
    ASSERT_TRUE(std::holds_alternative<UserCabinet>(read)) << std::get<ImpulseResponseRefusal>(read).reason;
    const UserCabinet cabinet = std::get<UserCabinet>(read);
    InProcessSettings session{c.blockSize, false, {}, {}};
    // Takes the plug-in's state and returns one that plays the cabinet. It captures by reference,
    // so cabinet has to outlive the processInProcess call below.
    session.state = [&](const std::vector<unsigned char>& state) { return StatePlayingUserCabinet(state, cabinet); };
    const Audio expected = processInProcess(GROMBLER_LIBRARY, input, session);
    // A control run with no change of state, to show further down that the response altered the
    // sound.
    const Audio withoutCabinet = processInProcess(GROMBLER_LIBRARY, input, {c.blockSize, false, {}, {}});

    const Audio rendered = readAudio(scratch / "out.wav");
    // Channels and frames are checked first, because the loop indexes all three signals by the
    // rendered file's length.
    ASSERT_EQ(rendered.channels, c.inputChannels);
    ASSERT_EQ(rendered.frames(), input.frames());
    // Equality alone would also hold if both sides ignored the response, so at least one sample
    // has to differ from the control run.
    bool cabinetHeard = false;
    for (std::size_t i = 0; i < rendered.frames(); ++i) {
        for (int channel = 0; channel < c.inputChannels; ++channel) {
            ASSERT_EQ(rendered.at(i, channel), expected.at(i, channel)) << "frame " << i << " channel " << channel;
            cabinetHeard |= rendered.at(i, channel) != withoutCabinet.at(i, channel);
        }
    }
    EXPECT_TRUE(cabinetHeard) << "the response played no part";
}

// The instantiated suite is registered as Responses/UserCabinetRender, which lets the plain TEST
// below use the name UserCabinetRender as well.
INSTANTIATE_TEST_SUITE_P(Responses, UserCabinetRender,
                         testing::Values(StateCase{"StereoResponse", 2, 2, 48000, 512},
                                         StateCase{"MonoResponseMonoInput", 1, 1, 48000, 100},
                                         StateCase{"ResponseAt96kHz", 2, 1, 96000, 256}),
                         [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

std::size_t peakFrame(const Audio& audio) {
    // Looks at the first channel. The strict comparison keeps the earliest of equal peaks, and
    // silent or empty audio gives 0, so a result of 0 does not prove that anything sounded.
    std::size_t best = 0;
    for (std::size_t i = 0; i < audio.frames(); ++i)
        if (std::abs(audio.at(i, 0)) > std::abs(audio.at(best, 0))) best = i;
    return best;
}

// An impulse through a unit response comes out where the effect alone puts
// it, at the latency it reports (4 samples at 4x oversampling).
TEST(UserCabinetRender, AddsNoLatency) {
    ScratchDirectory scratch;
    Audio impulse{1, 48000, std::vector<float>(4096, 0.0f)};
    // With the impulse at frame 0, the peak's frame number in the output is the delay itself.
    impulse.samples[0] = 0.5f;
    writeAudio(scratch / "impulse.wav", impulse, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Convolution with a single 1.0 leaves a signal as it is, so any further shift would come from
    // the cabinet.
    writeAudio(scratch / "unit.wav", Audio{1, 48000, {1.0f}}, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::vector<std::string> settings = {(scratch / "impulse.wav").string(),
                                               "-p",
                                               "Oversample=4x",
                                               "-p",
                                               "Gain=0.1",
                                               "-p",
                                               "Stages=5",
                                               "-p",
                                               "Input HP Cutoff=0"};
    std::vector<std::string> withCabinet = settings;
    withCabinet.insert(withCabinet.end(),
                       {"--ir", (scratch / "unit.wav").string(), "-o", (scratch / "cab.wav").string()});
    const ProgramResult run = runRender(withCabinet);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The spaces are part of the match: a change to the column layout of the printed summary
    // breaks this test.
    EXPECT_NE(run.out.find("latency      4 samples"), std::string::npos) << run.out;
    // --compensate-latency is not passed, so the reported 4 samples must also be found in the
    // audio, with the peak at frame 4.
    EXPECT_EQ(peakFrame(readAudio(scratch / "cab.wav")), 4u);
}

}  // namespace
