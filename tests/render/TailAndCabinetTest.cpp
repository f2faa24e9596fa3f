// SPDX-License-Identifier: GPL-3.0-or-later
// --tail renders silence after the input, for what rings on; --ir convolves
// the output with an impulse response (a cabinet) by FFT convolution, which
// must equal the textbook direct-form sum, channel by channel, with no delay
// of its own. The impulse responses are made here, not downloaded.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <cmath>

namespace {

// A cabinet-like response: a decaying noise burst, different per channel.
Audio decayingNoise(int channels, int sampleRate, std::size_t frames) {
    Audio response{channels, sampleRate, std::vector<float>(frames * channels)};
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::uint32_t noise = 987654321u;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. It steps once
            // per channel within each frame, and that is what makes the channels differ.
            noise = noise * 1664525u + 1013904223u;
            // The shift keeps the upper 24 bits; dividing by 2^24 and subtracting 0.5 gives values
            // from -0.5 up to, but not including, 0.5. After the factor 0.2 no sample exceeds 0.1
            // in size, and the decay takes the last frames down to about e^-8 of that.
            const double white = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
            response.samples[i * channels + c] = static_cast<float>(0.2 * white * std::exp(-8.0 * i / frames));
        }
    }
    return response;
}

// y[n] = sum over k of h[k] x[n - k], in double precision.
std::vector<double> directConvolution(const Audio& x, int xChannel, const Audio& h, int hChannel, std::size_t frames) {
    std::vector<double> y(frames, 0.0);
    for (std::size_t n = 0; n < frames; ++n) {
        double sum = 0.0;
        // k <= n keeps the unsigned n - k from wrapping round to a huge index.
        for (std::size_t k = 0; k < h.frames() && k <= n; ++k) {
            // Input past its end counts as silence, which yields the ringing tail. With 4800 input
            // frames and 300 response frames, frame 5000 sums k = 201 to 299.
            if (n - k < x.frames()) sum += static_cast<double>(h.at(k, hChannel)) * x.at(n - k, xChannel);
        }
        y[n] = sum;
    }
    return y;
}

struct TailCase {
    const char* name;
    std::vector<std::string> options;
    std::size_t expectedFrames;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class Tail : public testing::TestWithParam<TailCase> {};

TEST_P(Tail, AddsItsLength) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<std::string> args = {(scratch / "in.wav").string(), "-o", (scratch / "out.wav").string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramResult run = runRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readAudio(scratch / "out.wav").frames(), GetParam().expectedFrames);
}

// Lengths are at 48000 Hz: 0.25 s adds 12000 frames and 0.1 s adds 4800. Latency compensation must
// leave the length alone, so its case expects the same total as QuarterSecond.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Tail,
    testing::Values(TailCase{"None", {}, 4800}, TailCase{"QuarterSecond", {"--tail", "0.25"}, 4800 + 12000},
                    TailCase{"WithLatencyCompensation", {"--tail", "0.25", "--compensate-latency"}, 4800 + 12000},
                    TailCase{"Dry", {"--dry", "--tail", "0.1"}, 4800 + 4800}),
    [](const testing::TestParamInfo<TailCase>& info) { return info.param.name; });

// The preamp's own ringing (its filters) goes on into the tail.
TEST(Tail, HoldsWhatRingsOn) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    ASSERT_EQ(
        runRender({(scratch / "in.wav").string(), "-o", (scratch / "out.wav").string(), "--tail", "0.01"}).exitCode, 0);
    const Audio out = readAudio(scratch / "out.wav");
    // The input fills frames 0 to 4799, so 4800 is the first frame of the tail. The 0.01 s asked
    // for adds 480 frames, which keeps this index in range.
    EXPECT_NE(out.at(4800, 0), 0.0f);
}

// A non-zero sameChannelsUntil needs two input channels and must not exceed inputFrames, since the
// test writes to interleaved stereo positions with it.
struct CabinetCase {
    const char* name;
    int inputChannels;
    int responseChannels;
    std::size_t responseFrames;
    std::size_t inputFrames = 4800;
    std::size_t sameChannelsUntil = 0;  // frames over which channel 2 repeats channel 1
};

void PrintTo(const CabinetCase& c, std::ostream* os) { *os << c.name; }

class Cabinet : public testing::TestWithParam<CabinetCase> {};

TEST_P(Cabinet, EqualsDirectFormConvolution) {
    const CabinetCase& c = GetParam();
    ScratchDirectory scratch;
    Audio input = testSignal(c.inputChannels, 48000, c.inputFrames);
    // Copies the left sample of each pair over the right one. At the default of 0 the loop does
    // nothing, which is why the mono cases can pass through it.
    for (std::size_t i = 0; i < c.sameChannelsUntil; ++i) input.samples[i * 2 + 1] = input.samples[i * 2];
    const Audio response = decayingNoise(c.responseChannels, 48000, c.responseFrames);
    writeAudio(scratch / "di.wav", input, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "cab.wav", response, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // A full convolution is input + response - 1 frames long, so a tail as long as the response
    // holds all of it with one frame to spare.
    const std::size_t frames = input.frames() + c.responseFrames;
    // to_string writes six decimals, and the lengths in use fit exactly: 300 frames give 0.006250.
    // A length of 1000 would give 0.020833, or 999.98 frames, and the frame count would then hang
    // on rounding.
    const std::string tail = std::to_string(static_cast<double>(c.responseFrames) / 48000.0);
    // --dry leaves the plug-in's effect out, so the output can be compared with the convolution
    // alone.
    const ProgramResult run = runRender({(scratch / "di.wav").string(), "--dry", "--ir", (scratch / "cab.wav").string(),
                                         "--tail", tail, "-o", (scratch / "out.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Audio out = readAudio(scratch / "out.wav");
    ASSERT_EQ(out.channels, c.inputChannels);
    ASSERT_EQ(out.frames(), frames);
    for (int channel = 0; channel < c.inputChannels; ++channel) {
        // A mono response serves every input channel; otherwise channels pair up by number.
        const int responseChannel = c.responseChannels == 1 ? 0 : channel;
        const std::vector<double> expected = directConvolution(input, channel, response, responseChannel, frames);
        // Keeping the largest error gives one message per channel instead of one per frame. The
        // FFT route adds in another order and the file holds floats, so a small tolerance replaces
        // exact equality.
        double worst = 0.0;
        for (std::size_t n = 0; n < frames; ++n) worst = std::max(worst, std::abs(out.at(n, channel) - expected[n]));
        EXPECT_LT(worst, 1e-6) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Responses, Cabinet,
                         testing::Values(CabinetCase{"ShorterThanAPartition", 1, 1, 300},
                                         CabinetCase{"ManyPartitions", 1, 1, 4800},
                                         CabinetCase{"MonoResponseOnEveryChannel", 2, 1, 2400},
                                         CabinetCase{"StereoResponsePerChannel", 2, 2, 2400},
                                         // The second channel reuses the first one's work while they agree,
                                         // and stops the moment they part.
                                         CabinetCase{"ChannelsThatAgreeThenPart", 2, 1, 4800, 24000, 15000}),
                         [](const testing::TestParamInfo<CabinetCase>& info) { return info.param.name; });

// After the plug-in, a unit impulse changes nothing: the cabinet's own delay
// is taken back out.
TEST(Cabinet, UnitImpulseAfterThePluginChangesNothing) {
    ScratchDirectory scratch;
    writeAudio(scratch / "di.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "unit.wav", Audio{1, 48000, {1.0f}}, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::string di = (scratch / "di.wav").string();
    // The same render without --ir is the reference; the two commands differ in nothing else but
    // the output name.
    ASSERT_EQ(runRender({di, "-o", (scratch / "plain.wav").string()}).exitCode, 0);
    const ProgramResult run =
        runRender({di, "--ir", (scratch / "unit.wav").string(), "-o", (scratch / "cab.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Audio plain = readAudio(scratch / "plain.wav");
    const Audio cab = readAudio(scratch / "cab.wav");
    ASSERT_EQ(plain.frames(), cab.frames());
    // The input is mono, so an index into samples is also a frame number.
    for (std::size_t i = 0; i < plain.frames(); ++i)
        ASSERT_NEAR(cab.samples[i], plain.samples[i], 1e-6) << "frame " << i;
}

// A response at another rate is resampled and keeps its gain: a flat
// average over one millisecond passes a steady level unchanged.
TEST(Cabinet, ResponseAtAnotherRateKeepsItsGain) {
    ScratchDirectory scratch;
    writeAudio(scratch / "dc.wav", Audio{1, 48000, std::vector<float>(9600, 0.5f)}, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // 96 values of 1/96 add up to 1, a gain of one. At 48000 Hz the same millisecond spans about
    // 48 frames, so resampling without rescaling would halve the sum and turn the level of 0.5
    // into 0.25.
    writeAudio(scratch / "average.wav", Audio{1, 96000, std::vector<float>(96, 1.0f / 96)},
               SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ProgramResult run = runRender({(scratch / "dc.wav").string(), "--dry", "--ir",
                                         (scratch / "average.wav").string(), "-o", (scratch / "out.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Audio out = readAudio(scratch / "out.wav");
    // Frame 4800 lies in the middle of the input, far beyond the one millisecond response, so the
    // level has settled. The tolerance is one percent of it.
    EXPECT_NEAR(out.at(4800, 0), 0.5f, 0.005f);
}

TEST(Cabinet, UnreadableResponseIsAFailure) {
    ScratchDirectory scratch;
    writeAudio(scratch / "di.wav", testSignal(1, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "empty.wav", Audio{1, 48000, {}}, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Covers a file that does not exist and one that opens but holds no frames. Both rounds share
    // one output path, so a file left by the first would fail the second too.
    for (const char* response : {"absent.wav", "empty.wav"}) {
        const ProgramResult run = runRender({(scratch / "di.wav").string(), "--ir", (scratch / response).string(), "-o",
                                             (scratch / "out.wav").string()});
        EXPECT_EQ(run.exitCode, 1) << response;
        // One newline means the error is a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(scratch / "out.wav"));
    }
}

}  // namespace
