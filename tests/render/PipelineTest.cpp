// SPDX-License-Identifier: GPL-3.0-or-later
// The tool in a shell pipeline, as users run it: every container it streams
// decodes whole with the usual decoder for it, standard input and
// /dev/stdout work as files do, write errors on standard output fail the run,
// -q prints nothing, and a damaged input kept with --salvage says so.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <cstdlib>

namespace {

struct PipelineCase {
    const char* name;
    const char* script;       // bash; @R is the tool, @/ the scratch directory
    int status;               // of the whole pipeline (pipefail)
    const char* message;      // part of stderr, or nullptr (decoders warn as they like)
    const char* output;       // a file the pipeline writes, or nullptr
    const char* reference;    // a file whose samples output must equal, or nullptr
    std::size_t leastFrames;  // without a reference: output holds at least these
    const char* decoder;      // a program the case needs, or nullptr
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.name; }

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool installed(const std::string& program) {
    return std::system(("command -v " + shellQuoted(program) + " >/dev/null 2>&1").c_str()) == 0;
}

constexpr std::size_t kFrames = 9600;

class Pipelines : public testing::TestWithParam<PipelineCase> {};

TEST_P(Pipelines, WorkAsFilesDo) {
    const PipelineCase& c = GetParam();
    if (c.decoder != nullptr && !installed(c.decoder)) {
        GTEST_SKIP() << c.decoder << " is not installed (scripts/install-deps installs it)";
    }
    ScratchDirectory scratch;
    writeAudio(scratch / "in.wav", testSignal(1, 48000, kFrames), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    Audio hot = testSignal(1, 48000, kFrames);
    for (float& sample : hot.samples) sample *= 3.0f;
    writeAudio(scratch / "hot.wav", hot, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch / "cut.wav", testSignal(1, 48000, kFrames), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::filesystem::resize_file(scratch / "cut.wav", std::filesystem::file_size(scratch / "cut.wav") / 2);

    const std::string script =
        replaceAll(replaceAll(c.script, "@R", shellQuoted(RENDER_BINARY)), "@/", scratch.path().string() + "/");
    const ProgramResult run = runProgram({"/bin/bash", "-o", "pipefail", "-c", script});
    ASSERT_EQ(run.exitCode, c.status) << run.err;
    if (c.message != nullptr) {
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    if (c.output == nullptr) return;
    const Audio output = readAudio(scratch / c.output);
    if (c.reference != nullptr) {
        EXPECT_EQ(output.samples, readAudio(scratch / c.reference).samples);
    } else {
        EXPECT_GE(output.frames(), c.leastFrames);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shell, Pipelines,
    testing::Values(
        PipelineCase{
            "FlacStreamDecodesWithFlac",
            "@R @/in.wav -o @/file.flac -q && @R @/in.wav -o - --container flac -q | flac -s -d -o @/out.wav -", 0,
            nullptr, "out.wav", "file.flac", 0, "flac"},
        PipelineCase{
            "WavStreamDecodesWithSox",
            "@R @/in.wav -o @/file.wav -f 16 -q && @R @/in.wav -o - --container wav -f 16 -q | sox -t wav - @/out.wav",
            0, nullptr, "out.wav", "file.wav", 0, "sox"},
        PipelineCase{"Mp3StreamDecodesWithMpg123", "@R @/in.wav -o - --container mp3 -q | mpg123 -q -w @/out.wav -", 0,
                     nullptr, "out.wav", nullptr, kFrames, "mpg123"},
        PipelineCase{"OggStreamDecodesWithSox", "@R @/in.wav -o - --container ogg -q | sox -t ogg - @/out.wav", 0,
                     nullptr, "out.wav", nullptr, kFrames, "sox"},
        PipelineCase{"OpusStreamDecodesWithOpusdec",
                     "@R @/in.wav -o - --container opus -q | opusdec --quiet - @/out.wav", 0, nullptr, "out.wav",
                     nullptr, kFrames, "opusdec"},
        PipelineCase{"AuStreamDecodesWithSox", "@R @/in.wav -o - -q | sox -t au - -e float @/out.wav", 0, nullptr,
                     "out.wav", nullptr, kFrames, "sox"},
        PipelineCase{"AiffIsNoStream", "@R @/in.wav -o - --container aiff | cat >/dev/null", 2, "cannot be streamed",
                     nullptr, nullptr, 0, nullptr},
        PipelineCase{"StandardInput", "@R @/in.wav --dry -o - --container wav -q | @R - --dry -o @/out.wav -q", 0,
                     nullptr, "out.wav", "in.wav", 0, nullptr},
        PipelineCase{"DevStdoutIntoAPipe",
                     "@R @/in.wav -o @/file.au -q && @R @/in.wav -o /dev/stdout --container au | cat > @/out.au", 0,
                     "latency", "out.au", "file.au", 0, nullptr},
        PipelineCase{"InfoOntoAFullDisk", "@R --info > /dev/full", 1, "cannot write standard output", nullptr, nullptr,
                     0, nullptr},
        PipelineCase{"QuietKeepsWarningsAndSummaryBack",
                     "@R @/hot.wav --dry -f 16 -o @/out.wav -q > @/said.txt 2>&1 && test ! -s @/said.txt", 0, nullptr,
                     "out.wav", nullptr, kFrames, nullptr},
        PipelineCase{"LossyOutputBeyondFullScaleWarns", "@R @/hot.wav --dry -o @/out.ogg", 0, "beyond full scale in",
                     "out.ogg", nullptr, kFrames, nullptr},
        PipelineCase{"SalvageKeepsWhatCameBefore", "@R @/cut.wav --dry --salvage -o @/out.wav", 0, "cut.wav ends early",
                     "out.wav", "cut.wav", 0, nullptr}),
    [](const testing::TestParamInfo<PipelineCase>& info) { return info.param.name; });

}  // namespace
