// SPDX-License-Identifier: GPL-3.0-or-later
// Files made here in every shape a user may hand the cabinet, good and bad:
// each good one becomes a cabinet at the session's rate, each bad one is
// refused whole with one line saying why.
#include "audiofile/ImpulseResponseFile.h"

#include "ScratchDirectory.h"
#include "TestAudio.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace {

// A cabinet-like response: a decaying tone from its first sample on, a
// little different on each channel.
Audio Response(int channels, int sampleRate, std::size_t frames) {
    Audio response{channels, sampleRate, std::vector<float>(frames * static_cast<std::size_t>(channels))};
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            response.samples[i * channels + c] =
                static_cast<float>(0.5 * std::exp(-6.0 * i / frames) * std::cos(0.05 * (c + 1) * i));
    return response;
}

// The file for a case, written into the scratch directory.
using MakeFile = std::function<std::filesystem::path(const std::filesystem::path& directory)>;

MakeFile Written(const char* name, Audio audio, int format) {
    return [=](const std::filesystem::path& directory) {
        writeAudio(directory / name, audio, format);
        return directory / name;
    };
}

// A whole 16-bit WAV, then all but its last 1000 bytes: the header promises
// more than the file holds.
std::filesystem::path CutShort(const std::filesystem::path& directory) {
    writeAudio(directory / "whole.wav", Response(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::ifstream whole(directory / "whole.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::ofstream(directory / "cut.wav", std::ios::binary) << bytes.substr(0, bytes.size() - 1000);
    return directory / "cut.wav";
}

Audio Holding(float value) {
    Audio audio = Response(1, 48000, 480);
    audio.samples[100] = value;
    return audio;
}

struct GoodCase {
    const char* name;
    MakeFile file;
    std::size_t channels;
    double sessionRate;
    // Frames at the session's rate, within one for a resampled file.
    std::size_t frames;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodFile : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodFile, BecomesACabinetAtTheSessionRate) {
    const GoodCase& c = GetParam();
    ScratchDirectory scratch;
    const std::filesystem::path path = c.file(scratch.path());
    const ImpulseResponseRead read = ReadImpulseResponseFile(path, c.sessionRate);
    const auto* cabinet = std::get_if<UserCabinet>(&read);
    ASSERT_NE(cabinet, nullptr) << std::get<ImpulseResponseRefusal>(read).reason;
    EXPECT_EQ(cabinet->name, path.filename().string());
    EXPECT_EQ(cabinet->sampleRate, c.sessionRate);
    ASSERT_EQ(cabinet->channels.size(), c.channels);
    EXPECT_NEAR(static_cast<double>(cabinet->channels[0].size()), static_cast<double>(c.frames), 1.0);
    EXPECT_EQ(UserCabinetProblem(*cabinet), "");
    // The response starts at once: its first or second sample is its loudest
    // region's start, not silence.
    EXPECT_GT(std::abs(cabinet->channels[0][0]) + std::abs(cabinet->channels[0][1]), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GoodFile,
    testing::Values(
        GoodCase{"Wav16", Written("16.wav", Response(1, 48000, 2400), SF_FORMAT_WAV | SF_FORMAT_PCM_16), 1, 48000,
                 2400},
        GoodCase{"Wav24", Written("24.wav", Response(1, 48000, 2400), SF_FORMAT_WAV | SF_FORMAT_PCM_24), 1, 48000,
                 2400},
        GoodCase{"WavFloat", Written("f.wav", Response(1, 48000, 2400), SF_FORMAT_WAV | SF_FORMAT_FLOAT), 1, 48000,
                 2400},
        GoodCase{"Flac", Written("r.flac", Response(1, 48000, 2400), SF_FORMAT_FLAC | SF_FORMAT_PCM_24), 1, 48000,
                 2400},
        GoodCase{"Aiff", Written("r.aiff", Response(1, 48000, 2400), SF_FORMAT_AIFF | SF_FORMAT_PCM_16), 1, 48000,
                 2400},
        GoodCase{"Stereo", Written("st.wav", Response(2, 48000, 2400), SF_FORMAT_WAV | SF_FORMAT_FLOAT), 2, 48000,
                 2400},
        GoodCase{"At44100ForA48000Session",
                 Written("44.wav", Response(1, 44100, 4410), SF_FORMAT_WAV | SF_FORMAT_FLOAT), 1, 48000, 4800},
        GoodCase{"At96000ForA48000Session",
                 Written("96.wav", Response(2, 96000, 9600), SF_FORMAT_WAV | SF_FORMAT_FLOAT), 2, 48000, 4800},
        GoodCase{"TenSecondsExactly", Written("10s.wav", Response(1, 8000, 80000), SF_FORMAT_WAV | SF_FORMAT_PCM_16), 1,
                 8000, 80000}),
    [](const testing::TestParamInfo<GoodCase>& info) { return info.param.name; });

struct BadCase {
    const char* name;
    MakeFile file;
    const char* reason;  // a part of the one line
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadFile, IsRefusedWithOneLine) {
    const BadCase& c = GetParam();
    ScratchDirectory scratch;
    const std::filesystem::path path = c.file(scratch.path());
    const ImpulseResponseRead read = ReadImpulseResponseFile(path, 48000);
    const auto* refusal = std::get_if<ImpulseResponseRefusal>(&read);
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(refusal->reason.find(c.reason), std::string::npos) << refusal->reason;
    EXPECT_NE(refusal->reason.find(path.string()), std::string::npos) << refusal->reason;
    EXPECT_EQ(refusal->reason.find('\n'), std::string::npos) << refusal->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BadFile,
    testing::Values(
        BadCase{"Missing", [](const std::filesystem::path& d) { return d / "absent.wav"; }, "not found"},
        BadCase{"Directory",
                [](const std::filesystem::path& d) {
                    std::filesystem::create_directory(d / "folder.wav");
                    return d / "folder.wav";
                },
                "not a regular file"},
        BadCase{"NotAudio",
                [](const std::filesystem::path& d) {
                    std::ofstream(d / "notes.wav") << "these are not samples\n";
                    return d / "notes.wav";
                },
                "cannot read"},
        BadCase{"ThreeChannels", Written("3.wav", Response(3, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT),
                "3 channels"},
        BadCase{"Empty", Written("empty.wav", Audio{1, 48000, {}}, SF_FORMAT_WAV | SF_FORMAT_FLOAT), "no samples"},
        BadCase{"OnlySilence",
                Written("quiet.wav", Audio{1, 48000, std::vector<float>(480, 0.0f)}, SF_FORMAT_WAV | SF_FORMAT_PCM_16),
                "only silence"},
        BadCase{"ElevenSeconds", Written("11s.wav", Response(1, 8000, 88000), SF_FORMAT_WAV | SF_FORMAT_PCM_16),
                "longer than 10 s"},
        BadCase{"NotANumber",
                Written("nan.wav", Holding(std::numeric_limits<float>::quiet_NaN()), SF_FORMAT_WAV | SF_FORMAT_FLOAT),
                "not a number"},
        BadCase{"Infinite",
                Written("inf.wav", Holding(std::numeric_limits<float>::infinity()), SF_FORMAT_WAV | SF_FORMAT_FLOAT),
                "infinite"},
        BadCase{"FarBeyondFullScale", Written("loud.wav", Holding(1e30f), SF_FORMAT_WAV | SF_FORMAT_FLOAT),
                "far beyond"},
        BadCase{"CutShort", CutShort, "ends early"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// The silence before the response goes, but for the one sample before it
// starts; both channels lose the same, so that their timing is kept, and
// the samples are the file's own.
TEST(LeadingSilence, IsTrimmedToTheSampleBeforeTheOnset) {
    ScratchDirectory scratch;
    const Audio sound = Response(2, 48000, 1200);
    Audio late{2, 48000, std::vector<float>(500 * 2, 0.0f)};
    late.samples[2 * 200] = 1e-6f;  // below -90 dB of the peak: noise floor
    late.samples.insert(late.samples.end(), sound.samples.begin(), sound.samples.end());
    late.samples[2 * 500 + 1] = 0.0f;  // the right channel starts a sample later
    writeAudio(scratch / "late.wav", late, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ImpulseResponseRead read = ReadImpulseResponseFile(scratch / "late.wav", 48000);
    const auto* cabinet = std::get_if<UserCabinet>(&read);
    ASSERT_NE(cabinet, nullptr) << std::get<ImpulseResponseRefusal>(read).reason;
    ASSERT_EQ(cabinet->channels[0].size(), 1201u);
    EXPECT_EQ(cabinet->channels[0][0], 0.0f);
    EXPECT_EQ(cabinet->channels[0][1], sound.at(0, 0));
    EXPECT_EQ(cabinet->channels[1][1], 0.0f);
    EXPECT_EQ(cabinet->channels[1][2], sound.at(1, 1));
    EXPECT_EQ(cabinet->channels[0][1200], sound.at(1199, 0));
}

// A program convolving on its own may take more channels than a cabinet;
// told how many the file has, it can name its own option for more.
TEST(Channels, BeyondWhatTheCallerTakesAreCountedInTheRefusal) {
    ScratchDirectory scratch;
    writeAudio(scratch / "3.wav", Response(3, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ImpulseResponseRead refused = ReadImpulseResponseFile(scratch / "3.wav", 48000, 2);
    ASSERT_TRUE(std::holds_alternative<ImpulseResponseRefusal>(refused));
    EXPECT_EQ(std::get<ImpulseResponseRefusal>(refused).channels, 3);
    const ImpulseResponseRead taken = ReadImpulseResponseFile(scratch / "3.wav", 48000, 3);
    ASSERT_TRUE(std::holds_alternative<UserCabinet>(taken));
    EXPECT_EQ(std::get<UserCabinet>(taken).channels.size(), 3u);
}

}  // namespace
