// SPDX-License-Identifier: GPL-3.0-or-later
// The output's extension (or --container) chooses the container, among every
// one libsndfile writes; the sample type follows the input unless asked
// otherwise, and where it cannot (or should not) the nearest sensible type is
// written and named. Integer outputs clip at full scale, and say so.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <fstream>

namespace {

// Asks the library itself, since support for some codecs depends on how it was built. The check
// covers channels and rate as well as format, so mono at 48000 Hz is filled in to match the files
// these tests write.
bool libsndfileWrites(int format) {
    SF_INFO info{};
    info.format = format;
    info.channels = 1;
    info.samplerate = 48000;
    return sf_format_check(&info) != 0;
}

// Returns at most the first size bytes. A shorter file gives only what was read and a missing one
// gives nothing, so the comparison fails with a readable difference and is not padded with zeros.
std::string headOf(const std::filesystem::path& path, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(size, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes.substr(0, static_cast<std::size_t>(file.gcount()));
}

// One extension and the marks its file must carry. The same string also serves as the argument to
// --container, so both ways of choosing are held to the same result.
struct ContainerCase {
    const char* extension;
    // Without a codec part, only the container is compared on reading back.
    int format;                // what libsndfile reads back (major | codec, when the codec is fixed)
    // Its length decides how many bytes of the output are compared: four for "RIFF", one for mp3.
    std::string magic;         // the file's first bytes
    // Needed for ogg and opus, whose files both begin with "OggS" and so cannot be told apart by
    // the first bytes.
    const char* alsoContains;  // a codec's own mark further in, or null
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.extension; }

class Containers : public testing::TestWithParam<ContainerCase> {};

TEST_P(Containers, ExtensionChoosesTheContainer) {
    const ContainerCase& c = GetParam();
    // A container alone is not a complete format and would be turned down, so 16-bit is added
    // where the case names no codec. WAV is asked about as WAV with 16-bit samples, ogg as it
    // stands with Vorbis.
    if (!libsndfileWrites(c.format | ((c.format & SF_FORMAT_SUBMASK) ? 0 : SF_FORMAT_PCM_16))) {
        GTEST_SKIP() << "this libsndfile does not write ." << c.extension;
    }
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const std::string out = (scratch / (std::string("out.") + c.extension)).string();
    const ProgramResult byExtension = runRender({(scratch / "in.wav").string(), "-o", out});
    ASSERT_EQ(byExtension.exitCode, 0) << byExtension.err;
    EXPECT_EQ(headOf(out, c.magic.size()), c.magic);
    if (c.alsoContains != nullptr) {
        // The codec's name stands in the first Ogg packet, just behind the page header, so 512
        // bytes reach it.
        EXPECT_NE(headOf(out, 512).find(c.alsoContains), std::string::npos);
    }
    const int read = formatOf(out);
    // The masks split the format into container and codec and leave out the byte-order bits, which
    // the cases do not specify.
    EXPECT_EQ(read & SF_FORMAT_TYPEMASK, c.format & SF_FORMAT_TYPEMASK);
    if (c.format & SF_FORMAT_SUBMASK) {
        EXPECT_EQ(read & SF_FORMAT_SUBMASK, c.format & SF_FORMAT_SUBMASK);
    }

    // --container overrides whatever the name says.
    const std::string named = (scratch / "named.audio").string();
    // No case in the table has the extension "audio", so the container can only have come from the
    // option.
    const ProgramResult byName = runRender({(scratch / "in.wav").string(), "-o", named, "--container", c.extension});
    ASSERT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(headOf(named, c.magic.size()), c.magic);
}

INSTANTIATE_TEST_SUITE_P(
    Every, Containers,
    testing::Values(
        ContainerCase{"wav", SF_FORMAT_WAV, "RIFF", nullptr}, ContainerCase{"w64", SF_FORMAT_W64, "riff", nullptr},
        ContainerCase{"rf64", SF_FORMAT_RF64, "RF64", nullptr}, ContainerCase{"aiff", SF_FORMAT_AIFF, "FORM", nullptr},
        ContainerCase{"aif", SF_FORMAT_AIFF, "FORM", nullptr}, ContainerCase{"au", SF_FORMAT_AU, ".snd", nullptr},
        ContainerCase{"caf", SF_FORMAT_CAF, "caff", nullptr}, ContainerCase{"flac", SF_FORMAT_FLAC, "fLaC", nullptr},
        ContainerCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "OggS", "vorbis"},
        ContainerCase{"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, "OggS", "OpusHead"},
        ContainerCase{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "\xff", nullptr}),
    [](const testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.extension); });

// An output name, with any further arguments, from which no container can be worked out.
struct ContainerErrorCase {
    const char* name;
    const char* output;
    std::vector<std::string> extra;
    const char* message;
};

void PrintTo(const ContainerErrorCase& c, std::ostream* os) { *os << c.name; }

class ContainerErrors : public testing::TestWithParam<ContainerErrorCase> {};

// All of these are faults in the command line, so the status is 2, the message lists the
// containers on offer and the directory still holds only the input.
TEST_P(ContainerErrors, NameTheChoices) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<std::string> args = {(scratch / "in.wav").string(), "-o", (scratch / GetParam().output).string()};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    const ProgramResult run = runRender(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Two neighbouring entries stand for the whole list. The check therefore relies on its order
    // and on the comma between names, and a new container sorting between these two would break
    // it.
    EXPECT_NE(run.err.find("w64, wav"), std::string::npos) << "the choices are listed: " << run.err;
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    Containers, ContainerErrors,
    testing::Values(ContainerErrorCase{"UnknownExtension", "out.xyz", {}, "unknown output container 'xyz'"},
                    ContainerErrorCase{"NoExtension", "out", {}, "has no extension"},
                    ContainerErrorCase{
                        "UnknownContainerOption", "out.wav", {"--container", "m4a"}, "unknown output container 'm4a'"}),
    [](const testing::TestParamInfo<ContainerErrorCase>& info) { return info.param.name; });

// An input of one sample type, an optional request, and the exact format the output must then
// have.
struct SampleTypeCase {
    const char* name;
    int inputFormat;
    const char* inputName;
    const char* outputName;
    const char* format;  // --format, or null
    int expected;
    // When null, stderr must be empty: a type that was kept or asked for needs no explanation.
    const char* note;  // the explanation on stderr, or null for none
};

void PrintTo(const SampleTypeCase& c, std::ostream* os) { *os << c.name; }

class SampleTypes : public testing::TestWithParam<SampleTypeCase> {};

// Writes an input of the given type, renders it with or without --format, and checks both the
// format written and whether the choice was explained.
TEST_P(SampleTypes, FollowTheInputOrTheNearestSensible) {
    const SampleTypeCase& c = GetParam();
    // The input is written by this library too, so a build without Vorbis or MP3 skips those cases
    // and does not fail them.
    if (!libsndfileWrites(c.inputFormat)) GTEST_SKIP() << "this libsndfile cannot write the input";
    ScratchDirectory scratch;
    writeAudio(scratch / c.inputName, testSignal(1, 48000, 4800), c.inputFormat);
    std::vector<std::string> args = {(scratch / c.inputName).string(), "-o", (scratch / c.outputName).string()};
    if (c.format != nullptr) args.insert(args.end(), {"--format", c.format});
    const ProgramResult run = runRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole value is compared, container and sample type together, unlike in the test of the
    // containers.
    EXPECT_EQ(formatOf(scratch / c.outputName), c.expected);
    EXPECT_EQ(readAudio(scratch / c.outputName).sampleRate, 48000);
    if (c.note != nullptr) {
        EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
    } else {
        EXPECT_EQ(run.err, "");
    }
}

// Three rules show in these rows. 16-bit, 24-bit and, where the container allows, float are kept
// or written on request without a word. 8-bit and mu-law inputs give 24-bit output, as does float
// going into FLAC, which has no float. Vorbis and MPEG inputs have no integer sample type to
// follow and give float.
INSTANTIATE_TEST_SUITE_P(
    Types, SampleTypes,
    testing::Values(SampleTypeCase{"SameAsWav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "in.wav", "out.wav", nullptr,
                                   SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr},
                    SampleTypeCase{"SameAsFlac24", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "in.flac", "out.flac", nullptr,
                                   SF_FORMAT_FLAC | SF_FORMAT_PCM_24, nullptr},
                    SampleTypeCase{"SameAsAiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "in.aiff", "out.aiff", nullptr,
                                   SF_FORMAT_AIFF | SF_FORMAT_PCM_24, nullptr},
                    SampleTypeCase{"FloatOnRequest", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "in.wav", "out.wav", "float",
                                   SF_FORMAT_WAV | SF_FORMAT_FLOAT, nullptr},
                    SampleTypeCase{"Pcm24OnRequest", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "in.wav", "out.wav", "24",
                                   SF_FORMAT_WAV | SF_FORMAT_PCM_24, nullptr},
                    SampleTypeCase{"FlacOnRequest", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "in.wav", "out.flac", "16",
                                   SF_FORMAT_FLAC | SF_FORMAT_PCM_16, nullptr},
                    SampleTypeCase{"FloatIntoFlacIs24", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "in.wav", "out.flac", nullptr,
                                   SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "a flac file cannot hold 32-bit float"},
                    SampleTypeCase{"EightBitIs24", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "in.wav", "out.wav", nullptr,
                                   SF_FORMAT_WAV | SF_FORMAT_PCM_24, "the input is 8-bit integer"},
                    SampleTypeCase{"MuLawIs24", SF_FORMAT_WAV | SF_FORMAT_ULAW, "in.wav", "out.wav", nullptr,
                                   SF_FORMAT_WAV | SF_FORMAT_PCM_24, "the input is mu-law"},
                    SampleTypeCase{"LossyIsFloat", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "in.ogg", "out.wav", nullptr,
                                   SF_FORMAT_WAV | SF_FORMAT_FLOAT, "the input is Vorbis"},
                    SampleTypeCase{"Mp3IsFloat", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "in.mp3", "out.wav",
                                   nullptr, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "the input is MPEG audio"}),
    [](const testing::TestParamInfo<SampleTypeCase>& info) { return info.param.name; });

// The same words that are only a note when float input goes to FLAC become an error here, because
// the type was asked for by name and nothing else may be put in its place.
TEST(SampleTypes, RequestTheContainerCannotHoldIsAnError) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ProgramResult run =
        runRender({(scratch / "in.wav").string(), "-o", (scratch / "out.flac").string(), "--format", "float"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("a flac file cannot hold 32-bit float"), std::string::npos) << run.err;
}

// Renders the same loud settings twice, differing only in the sample type. The float file keeps
// the values above full scale and so serves as the reference for what the 16-bit file should hold
// and how many samples the warning should count.
TEST(OutputClipping, IntegerOutputClipsInsteadOfWrappingAndSaysSo) {
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // 24 dB is the top of the Output range, chosen to push the render past full scale.
    const std::vector<std::string> loud = {(scratch / "in.wav").string(), "-p", "Output=24", "-p", "Gain=1"};
    std::vector<std::string> asFloat = loud, asInteger = loud;
    asFloat.insert(asFloat.end(), {"--format", "float", "-o", (scratch / "float.wav").string()});
    asInteger.insert(asInteger.end(), {"-o", (scratch / "integer.wav").string()});
    const ProgramResult floatRun = runRender(asFloat);
    const ProgramResult integerRun = runRender(asInteger);
    ASSERT_EQ(floatRun.exitCode, 0);
    ASSERT_EQ(integerRun.exitCode, 0);
    EXPECT_EQ(floatRun.err.find("clipped"), std::string::npos) << floatRun.err;

    const Audio exact = readAudio(scratch / "float.wav");
    const Audio clipped = readAudio(scratch / "integer.wav");
    // 16-bit samples run from -32768 to 32767, so the positive limit is about 0.99997 while the
    // negative one is exactly -1.
    const float largest = 32767.0f / 32768.0f;
    // Without a sample above full scale the comparisons below would pass with no clipping at all,
    // so the test stops here if the render is too quiet.
    ASSERT_GT(*std::max_element(exact.samples.begin(), exact.samples.end()), 1.0f) << "the test needs a loud render";
    // Counts both directions and only values strictly beyond 1: a sample of exactly 1.0 is stored
    // one step lower but is not expected in the warning.
    const auto beyond =
        std::count_if(exact.samples.begin(), exact.samples.end(), [](float s) { return std::abs(s) > 1.0f; });
    for (std::size_t i = 0; i < exact.samples.size(); ++i) {
        const float expected = std::clamp(exact.samples[i], -1.0f, largest);
        // A float sample of 1.5 must come back as about 0.99997 and one of -1.5 as -1; had it
        // wrapped, the sign would have flipped. The tolerance is one 16-bit step, which leaves
        // room for rounding.
        ASSERT_NEAR(clipped.samples[i], expected, 1.0f / 32768.0f) << "sample " << i;
    }
    // The total is 4800 because the input has one channel and 4800 frames, and the render adds
    // none.
    EXPECT_NE(integerRun.err.find("warning: " + std::to_string(beyond) + " of 4800 samples clipped"), std::string::npos)
        << integerRun.err;
}

}  // namespace
