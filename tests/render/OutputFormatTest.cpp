// The output keeps the input's container, sample type and rate unless the
// extension or --format asks for another; integer outputs clip at full scale
// instead of wrapping around.
#include "RenderHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

struct FormatCase {
    const char* name;
    int inputFormat;
    const char* outputName;
    const char* format;  // --format, or null
    int expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class OutputFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(OutputFormat, FollowsInputUnlessTold) {
    const FormatCase& c = GetParam();
    ScratchDirectory scratch;
    const std::string extension = (c.inputFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC ? ".flac"
                                  : (c.inputFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF ? ".aiff" : ".wav";
    writeAudio(scratch / ("in" + extension), testSignal(1, 44100, 4410), c.inputFormat);
    std::vector<std::string> args = {(scratch / ("in" + extension)).string(), "-o", (scratch / c.outputName).string()};
    if (c.format != nullptr) args.insert(args.end(), {"--format", c.format});
    const RunResult run = runRender(scratch, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(formatOf(scratch / c.outputName), c.expected);
    EXPECT_EQ(readAudio(scratch / c.outputName).sampleRate, 44100);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OutputFormat,
    testing::Values(FormatCase{"SameAsWav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", nullptr, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                    FormatCase{"SameAsFlac24", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "out.flac", nullptr, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                    FormatCase{"SameAsAiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "out.aiff", nullptr, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
                    FormatCase{"UnknownExtensionKeepsInput", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.audio", nullptr,
                               SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                    FormatCase{"FloatOnRequest", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", "float", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                    FormatCase{"Pcm24OnRequest", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.wav", "24", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                    FormatCase{"FlacByExtension", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.flac", "16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(OutputClipping, IntegerOutputClipsInsteadOfWrapping) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const std::vector<std::string> loud = {(scratch / "in.wav").string(), "-p", "Output=24", "-p", "Gain=1"};
    std::vector<std::string> asFloat = loud, asInteger = loud;
    asFloat.insert(asFloat.end(), {"--format", "float", "-o", (scratch / "float.wav").string()});
    asInteger.insert(asInteger.end(), {"-o", (scratch / "integer.wav").string()});
    ASSERT_EQ(runRender(scratch, asFloat).exitCode, 0);
    ASSERT_EQ(runRender(scratch, asInteger).exitCode, 0);

    const Audio exact = readAudio(scratch / "float.wav");
    const Audio clipped = readAudio(scratch / "integer.wav");
    const float largest = 32767.0f / 32768.0f;
    ASSERT_GT(*std::max_element(exact.samples.begin(), exact.samples.end()), 1.0f) << "the test needs a loud render";
    for (std::size_t i = 0; i < exact.samples.size(); ++i) {
        const float expected = std::clamp(exact.samples[i], -1.0f, largest);
        ASSERT_NEAR(clipped.samples[i], expected, 1.0f / 32768.0f) << "sample " << i;
    }
}

}  // namespace
