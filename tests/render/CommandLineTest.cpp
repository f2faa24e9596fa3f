// The rest of what the command line offers: --version and --info, batches
// into a directory, the default plug-in found beside the program (never in
// the build tree it was made in), and summaries that tell the truth about
// odd inputs.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace {

// Counts newline characters, not lines of text: "a\nb" gives 1 and so does "a\n". A test that
// expects 1 therefore also expects the one line to be ended.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, VersionIsOneLine) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // output starts with the program's name. A match further in does not count.
    EXPECT_EQ(run.out.rfind("grombler-render ", 0), 0u) << run.out;
    EXPECT_EQ(lineCount(run.out), 1u);
}

TEST(CommandLine, HelpDocumentsTheExitStatus) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Exit status: 0"), std::string::npos) << run.out;
}

TEST(CommandLine, InfoDescribesThePlugin) {
    ScratchDirectory scratch;
    const ProgramResult run = runRender({"--info"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The runs of spaces are part of what is looked for, so the column layout of --info is pinned
    // along with the values. The latency entry holds only its label, since the number depends on
    // the settings.
    for (const char* expected : {"name         Grombler (Guitar Preamp)", "vendor       vornak", "unique id    'GM10'",
                                 "inputs       2", "outputs      2", "latency      ", "parameters   10"}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // Each parameter with its unit, default and both ends of its range.
    const ListedParameter output = listedParameter(run.out, 8);
    EXPECT_NE(output.line.find("Output"), std::string::npos);
    EXPECT_NE(output.line.find(" dB "), std::string::npos) << output.line;
    EXPECT_NE(output.line.find("0.00"), std::string::npos) << output.line;
    EXPECT_NE(output.line.find("-24.00"), std::string::npos) << output.line;
    EXPECT_NE(output.line.find("24.00"), std::string::npos) << output.line;
    // Indices count from 0, so 9 is the last of the ten parameters.
    EXPECT_NE(listedParameter(run.out, 9).line.find("Off"), std::string::npos);
}

// Each test starts with three readable inputs, one that is not audio and an empty directory
// "amped". It runs the program over some of them and compares the names found in "amped" with
// those it expects.
class Batch : public testing::Test {
protected:
    void SetUp() override {
        // Made ahead of the run because rendered() iterates over it, and directory_iterator throws
        // on a directory that does not exist. A run that is refused before writing must still be
        // countable as empty.
        std::filesystem::create_directory(scratch / "amped");
        for (const char* name : {"a.wav", "b.flac", "c.wav"}) {
            // FLAC stores integers only, so b.flac is 16-bit while the WAV files are float. With
            // one channel and 2400 frames each input lasts 50 ms.
            writeAudio(scratch / name, testSignal(1, 48000, 2400),
                       std::string(name).ends_with(".flac") ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                                                            : SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        }
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before any program reads it.
        std::ofstream(scratch / "broken.wav") << "not audio";
    }
    // Keeps the order given, which the tests of a failure in mid-batch depend on.
    std::vector<std::string> inputs(std::initializer_list<const char*> names) const {
        std::vector<std::string> paths;
        for (const char* name : names) paths.push_back((scratch / name).string());
        return paths;
    }
    std::vector<std::string> rendered() const {
        std::vector<std::string> names;
        // Takes whatever entry is there, whatever its extension, so a leftover partial file would
        // show up in the comparison too.
        for (const auto& entry : std::filesystem::directory_iterator(scratch / "amped"))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order. The lists the tests compare with must be
        // written in sorted order to match.
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchDirectory scratch;
};

TEST_F(Batch, RendersEachInputIntoTheDirectory) {
    std::vector<std::string> args = inputs({"a.wav", "b.flac", "c.wav"});
    args.insert(args.end(), {"-O", (scratch / "amped").string()});
    const ProgramResult run = runRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(rendered(), (std::vector<std::string>{"a.wav", "b.flac", "c.wav"}));
    EXPECT_EQ(lineCount(run.out), 3u) << run.out;
    // The frame count equals the input's 2400: a plain render neither adds a tail nor drops
    // frames.
    EXPECT_EQ(readAudio(scratch / "amped" / "b.flac").frames(), 2400u);
}

TEST_F(Batch, MakesADirectoryThatIsNotThereYet) {
    // Neither "new" nor "takes" exists, so the program has to make the parent as well.
    const std::filesystem::path directory = scratch / "new" / "takes";
    std::vector<std::string> args = inputs({"a.wav"});
    args.insert(args.end(), {"-O", directory.string()});
    const ProgramResult run = runRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(directory / "a.wav"));
}

TEST_F(Batch, ContainerNamesEveryOutput) {
    std::vector<std::string> args = inputs({"a.wav", "b.flac"});
    args.insert(args.end(), {"-O", (scratch / "amped").string(), "--container", "caf"});
    ASSERT_EQ(runRender(args).exitCode, 0);
    // The container's extension replaces the input's own, so a.wav becomes a.caf and not
    // a.wav.caf.
    EXPECT_EQ(rendered(), (std::vector<std::string>{"a.caf", "b.caf"}));
}

TEST_F(Batch, StopsAtTheFirstFailure) {
    // The bad file sits in the middle on purpose: a.wav shows that finished work is kept, c.wav
    // that nothing after the failure is rendered.
    std::vector<std::string> args = inputs({"a.wav", "broken.wav", "c.wav"});
    args.insert(args.end(), {"-O", (scratch / "amped").string()});
    const ProgramResult run = runRender(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(rendered(), std::vector<std::string>{"a.wav"});
    EXPECT_EQ(lineCount(run.err), 1u) << run.err;
}

TEST_F(Batch, KeepsGoingWhenAsked) {
    std::vector<std::string> args = inputs({"a.wav", "broken.wav", "c.wav"});
    args.insert(args.end(), {"-O", (scratch / "amped").string(), "--keep-going"});
    const ProgramResult run = runRender(args);
    // Two of the three inputs succeed, yet the status is still 1, so a script can tell that
    // something was missed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(rendered(), (std::vector<std::string>{"a.wav", "c.wav"}));
    EXPECT_NE(run.err.find("broken.wav"), std::string::npos) << run.err;
}

TEST_F(Batch, TwoInputsWithOneNameAreRefused) {
    std::filesystem::create_directory(scratch / "other");
    // Both inputs would become amped/a.wav. The empty directory checked below shows that the clash
    // is found before the first render, not when the second one would overwrite it.
    writeAudio(scratch / "other" / "a.wav", testSignal(1, 48000, 480), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ProgramResult run = runRender(
        {(scratch / "a.wav").string(), (scratch / "other" / "a.wav").string(), "-O", (scratch / "amped").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("would both render to"), std::string::npos) << run.err;
    EXPECT_TRUE(rendered().empty());
}

// A copy of the program finds the plug-in beside itself, and without one
// there fails plainly instead of loading the build it was made in.
TEST(DefaultPlugin, IsTheOneBesideTheProgram) {
    ScratchDirectory scratch;
    std::filesystem::create_directory(scratch / "bin");
    const std::filesystem::path program = scratch / "bin" / "grombler-render";
    std::filesystem::copy_file(RENDER_BINARY, program);
    // HOME names a directory that is never made, so nothing installed under the real home can be
    // found through it and hide a failed lookup.
    const std::vector<std::string> elsewhere = {"HOME=" + (scratch / "home").string(), "VST_PATH="};

    const ProgramResult alone = runProgram({program.string(), "--info"}, elsewhere);
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_NE(alone.err.find("give --plugin PATH"), std::string::npos) << alone.err;
    // The message has to name the directory searched, which is the copy's own and not that of the
    // original binary.
    EXPECT_NE(alone.err.find((scratch / "bin").string()), std::string::npos) << alone.err;
    // A plug-in named on the command line needs no default one.
    const ProgramResult named = runProgram({program.string(), "--info", "-P", GROMBLER_LIBRARY}, elsewhere);
    EXPECT_EQ(named.exitCode, 0) << named.err;

    std::filesystem::copy_file(GROMBLER_LIBRARY, scratch / "bin" / std::filesystem::path(GROMBLER_LIBRARY).filename());
    const ProgramResult beside = runProgram({program.string(), "--info"}, elsewhere);
    EXPECT_EQ(beside.exitCode, 0) << beside.err;

    std::filesystem::create_directories(scratch / "vst");
    // Moved, not copied: with nothing left beside the program, only VST_PATH can lead to the
    // plug-in in the run below.
    std::filesystem::rename(scratch / "bin" / std::filesystem::path(GROMBLER_LIBRARY).filename(),
                            scratch / "vst" / std::filesystem::path(GROMBLER_LIBRARY).filename());
    const ProgramResult installed =
        runProgram({program.string(), "--info"},
                   {"HOME=" + (scratch / "home").string(), "VST_PATH=" + (scratch / "vst").string()});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
}

TEST(Summary, CountsSamplesThatAreNotNumbers) {
    ScratchDirectory scratch;
    Audio input = testSignal(1, 48000, 480);
    // The input is mono, so these are frames 10 and 20. One NaN and one infinity are reported as a
    // single count of 2, and the file is float because integer samples can hold neither.
    input.samples[10] = std::numeric_limits<float>::quiet_NaN();
    input.samples[20] = std::numeric_limits<float>::infinity();
    writeAudio(scratch / "in.wav", input, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ProgramResult run = runRender({(scratch / "in.wav").string(), "--dry", "-o", (scratch / "out.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("2 samples not a number or infinite"), std::string::npos) << run.out;
    // A level of -inf dBFS is what silence would give, so it must not appear for a signal that
    // merely contains two unusable samples.
    EXPECT_EQ(run.out.find("-inf dBFS"), std::string::npos) << run.out;
}

TEST(Summary, EmptyInputHasNoSpeed) {
    ScratchDirectory scratch;
    writeAudio(scratch / "empty.wav", Audio{1, 48000, {}}, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const ProgramResult run = runRender({(scratch / "empty.wav").string(), "-o", (scratch / "out.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // No frames means no duration, and a speed worked out from zero over zero would print as nan.
    // The figure is expected to be left out altogether.
    EXPECT_EQ(run.out.find("nan"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("realtime"), std::string::npos) << run.out;
    // An empty input is not a failure: the output is still written and can be read back, with no
    // frames in it.
    EXPECT_EQ(readAudio(scratch / "out.wav").frames(), 0u);
}

}  // namespace
