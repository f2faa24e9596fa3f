// SPDX-License-Identifier: GPL-3.0-or-later
// grombler's failures: no server gives one line saying how to start one and
// exit status 1; the server going away ends it cleanly with the settings
// saved; ports that go away leave it running; without a display it runs
// headless; a window destroyed or a display lost ends it as a closed window
// does; a cabinet that cannot be read (or is absurd, or too costly to play
// live) leaves it running without one and the saved one saved; a preset that
// cannot be read stops it before it starts; no file read at start blocks it;
// a command line that asks for what cannot be is refused.
#include "SignalLoop.h"
#include "StandaloneHarness.h"
#include "XvfbServer.h"

#include "CommandLine.h"
#include "Settings.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

namespace {

TEST(NoServer, OneLineSaysHowToStartOneAndExitStatusIs1) {
    const ScratchDirectory scratch;
    const ProgramResult run = runProgram({GROMBLER_BINARY, "--no-gui"},
                                         {"JACK_DEFAULT_SERVER=grombler-test-absent-" + std::to_string(getpid()),
                                          "XDG_CONFIG_HOME=" + scratch.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("no JACK server is running"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("jackd -d alsa"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// --preset NAME looks among the user's presets after the factory bank (in
// any case): a damaged one is refused by name before anything starts
// (status 1), an unknown name lists both banks (status 2).
TEST(UserPresetByName, ADamagedOneIsRefusedAndAnUnknownNameListsBoth) {
    const ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.path() / "data" / "grombler" / "presets";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Broken.fxp") << "not a preset";
    const std::vector<std::string> environment{"JACK_DEFAULT_SERVER=grombler-test-absent-" + std::to_string(getpid()),
                                               "XDG_CONFIG_HOME=" + (scratch.path() / "config").string(),
                                               "XDG_DATA_HOME=" + (scratch.path() / "data").string()};
    const ProgramResult damaged = runProgram({GROMBLER_BINARY, "--no-gui", "--preset", "broken"}, environment);
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.err.find("user preset \"Broken\" is not loaded"), std::string::npos) << damaged.err;

    const ProgramResult unknown = runProgram({GROMBLER_BINARY, "--no-gui", "--preset", "nothing"}, environment);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("Clean, "), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("Broken (user preset)"), std::string::npos) << unknown.err;
}

TEST_F(StandaloneTest, TheServerGoingAwayEndsItCleanlyWithTheSettingsSaved) {
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    server->Stop();
    const int status = grombler->wait(20);
    ASSERT_TRUE(WIFEXITED(status)) << "grombler did not end by itself\n" << Log();
    EXPECT_EQ(WEXITSTATUS(status), 1) << Log();
    EXPECT_NE(Log().find("the JACK server went away"), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile())) << Log();
}

TEST_F(StandaloneTest, PortsThatGoAwayLeaveItRunning) {
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    {
        SignalLoop loop(*server, std::vector<float>(4800, 0.25f), 4800);
        ASSERT_EQ(loop.ConnectTo("grombler"), "");
        ASSERT_TRUE(loop.PlayAndRecord(30));
    }
    // Its peers' ports went with them; it plays on for whoever comes next.
    SignalLoop next(*server, std::vector<float>(4800, 0.25f), 4800);
    ASSERT_EQ(next.ConnectTo("grombler"), "");
    EXPECT_TRUE(next.PlayAndRecord(30)) << "grombler stopped playing\n" << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
}

TEST_F(StandaloneTest, WithoutADisplayItSaysSoAndRunsHeadless) {
    const auto grombler = StartGrombler({"--no-connect"}, "grombler.log", "");
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    EXPECT_NE(Log().find("cannot open a window"), std::string::npos) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
}

TEST_F(StandaloneTest, ACabinetThatCannotBeReadLeavesItRunningWithoutOne) {
    std::ofstream(scratch / "not-audio.wav") << "not audio";
    for (const std::string& response : {(scratch / "absent.wav").string(), (scratch / "not-audio.wav").string()}) {
        const auto grombler = StartGrombler({"--no-connect", "--ir", response});
        EXPECT_TRUE(WaitUntilRunning()) << Log();
        EXPECT_EQ(Stop(*grombler), 0) << Log();
        EXPECT_NE(Log().find("impulse response"), std::string::npos) << Log();
        EXPECT_EQ(Log().find("input file"), std::string::npos) << Log();
        EXPECT_NE(Log().find(response), std::string::npos) << Log();
        EXPECT_NE(Log().find("playing without a cabinet"), std::string::npos) << Log();
        std::ifstream settings(SettingsFile());
        const std::string saved((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved.find("\nir "), std::string::npos) << "a cabinet that never played is not saved";
    }
}

// Responses it refuses to play: the absurd, the not-a-number, the one that
// costs more of each buffer than a live program has (10 s, the longest a
// cabinet takes, at 16 frames), the longer one, and a FIFO (which would
// block the start); the saved cabinet stays saved.
TEST_F(StandaloneTest, ACabinetItRefusesLeavesTheSavedOneSaved) {
    jack_client_t* tester = server->Open("tester");
    ASSERT_NE(tester, nullptr);
    ASSERT_EQ(jack_set_buffer_size(tester, 16), 0);
    jack_client_close(tester);
    const auto write = [&](const std::string& name, float value, std::size_t frames) {
        Audio response{1, 48000, std::vector<float>(frames, 0.0f)};
        for (std::size_t i = 0; i < frames; ++i) response.samples[i] = 0.5f * std::exp(-0.001f * i);
        response.samples[frames / 2] = value;
        writeAudio(scratch / name, response, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        return (scratch / name).string();
    };
    ASSERT_EQ(mkfifo((scratch / "fifo.wav").c_str(), 0600), 0);
    const struct {
        std::string path, report;
    } refused[] = {
        {write("absurd.wav", 1e30f, 4800), "far beyond"},
        {write("nan.wav", std::nanf(""), 4800), "not a number"},
        {write("long.wav", 0.1f, 10 * 48000), "of each 16-frame buffer's time"},
        {write("longer.wav", 0.1f, 29 * 48000), "longer than 10 s"},
        {(scratch / "fifo.wav").string(), "not a regular file"},
    };
    const std::string kept = (scratch / "moved-away.wav").string();
    StandaloneSettings before;
    before.impulseResponse = kept;
    WriteSettings(SettingsFile(), before);
    for (const auto& [path, report] : refused) {
        const auto grombler = StartGrombler({"--no-connect", "--ir", path});
        ASSERT_TRUE(WaitUntilRunning()) << Log();
        EXPECT_EQ(Stop(*grombler), 0) << Log();
        EXPECT_NE(Log().find(report), std::string::npos) << Log();
        EXPECT_NE(Log().find("playing without a cabinet"), std::string::npos) << Log();
        const std::optional<StandaloneSettings> after = ReadSettings(SettingsFile());
        ASSERT_TRUE(after);
        EXPECT_EQ(after->impulseResponse, kept) << "a refused response takes the saved one's place";
    }
    // And the saved one, missing now, stays saved for when it is back.
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_NE(Log().find("impulse response not found: " + kept), std::string::npos) << Log();
    EXPECT_EQ(ReadSettings(SettingsFile())->impulseResponse, kept);
}

TEST(StandaloneCommandLine, ARelativeCabinetIsTakenAsAnAbsolutePath) {
    const char* arguments[] = {"grombler", "--ir", "cabinets/../cabinet.wav"};
    StandaloneOptions options;
    ASSERT_FALSE(ParseStandaloneCommandLine(3, const_cast<char**>(arguments), options));
    EXPECT_EQ(options.impulseResponse, (std::filesystem::current_path() / "cabinet.wav").string())
        << "saved as given, it would name another file when started from another folder";
}

struct RefusedCommandLine {
    const char* name;
    std::vector<std::string> args;
    const char* report;
};

const RefusedCommandLine RefusedCommandLines[] = {
    {"EmptyPreset", {"--preset", ""}, "--preset takes a value"},
    {"EmptyImpulseResponse", {"--ir", ""}, "--ir takes a value"},
    {"EmptyInput", {"--input", ""}, "--input takes a value"},
    {"EmptyOutput", {"--output", ""}, "--output takes a value"},
    {"EmptyLoadedPreset", {"--load-preset", ""}, "--load-preset takes a value"},
    {"ThreeOutputs", {"--output", "a,b,c"}, "--output takes PORT or PORT,PORT, not \"a,b,c\""},
};

class CommandLineRefusal : public StandaloneTest, public ::testing::WithParamInterface<RefusedCommandLine> {};

TEST_P(CommandLineRefusal, EndsItWithStatus2AndOneLine) {
    std::vector<std::string> command = {GROMBLER_BINARY, "--no-gui"};
    command.insert(command.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramResult run = runProgram(command, Environment());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().report), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "nothing ran, so nothing was saved";
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineRefusal, ::testing::ValuesIn(RefusedCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandaloneTest, AResponseWithMoreChannelsThanTheOutputsSaysWhatWouldDo) {
    writeAudio(scratch / "eight.wav", Audio{8, 48000, std::vector<float>(8 * 480, 0.1f)},
               SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const auto grombler = StartGrombler({"--no-connect", "--ir", (scratch / "eight.wav").string()});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_NE(Log().find("give a response with at most 2 channels"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("--channels"), std::string::npos) << "grombler has no such option\n" << Log();
}

TEST(NoServer, WithTheWindowAskedForTheMessageShowsInAWindowToo) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed to find the window";
    XvfbServer display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb could not start, so there is no display";
    const ScratchDirectory scratch;
    BackgroundProcess grombler({GROMBLER_BINARY}, -1, -1,
                               {"JACK_DEFAULT_SERVER=grombler-test-absent-" + std::to_string(getpid()),
                                "XDG_CONFIG_HOME=" + scratch.path().string(), "DISPLAY=" + display.displayName()});
    // xdotool waits for the window (--sync) as long as it takes to appear.
    const ProgramResult closed = runProgram(
        {"/usr/bin/timeout", "30", "/usr/bin/xdotool", "search", "--sync", "--name", "^Grombler$", "windowclose"},
        {"DISPLAY=" + display.displayName()});
    EXPECT_EQ(closed.exitCode, 0) << "no window showed the message " << closed.err;
    const int status = grombler.wait(30);
    ASSERT_TRUE(WIFEXITED(status)) << "closing the message's window did not end it";
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The window going away without a window manager's close (destroyed by
// another client), or the X server going away, is the window closing: the
// settings saved, exit status 0.
TEST_F(StandaloneTest, AWindowDestroyedOrADisplayLostEndsItAsAClose) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed to destroy the window";
    for (const bool displayLost : {false, true}) {
        std::filesystem::remove(SettingsFile());
        std::optional<XvfbServer> display(std::in_place);
        if (!display->ok()) GTEST_SKIP() << "Xvfb could not start, so the panel has no display";
        const auto grombler = StartGrombler({"--no-connect"}, "grombler.log", display->displayName());
        ASSERT_TRUE(WaitUntilRunning()) << Log();
        ASSERT_EQ(Log().find("cannot open a window"), std::string::npos) << Log();
        if (displayLost) {
            display.reset();
        } else {
            const ProgramResult closed =
                runProgram({"/usr/bin/xdotool", "search", "--name", "^Grombler$", "windowclose"},
                           {"DISPLAY=" + display->displayName()});
            ASSERT_EQ(closed.exitCode, 0) << closed.err;
        }
        const int status = grombler->wait(30);
        ASSERT_TRUE(WIFEXITED(status)) << "grombler did not end by itself\n" << Log();
        EXPECT_EQ(WEXITSTATUS(status), 0) << Log();
        EXPECT_NE(Log().find("stopping (the window was closed"), std::string::npos) << Log();
        EXPECT_TRUE(ReadSettings(SettingsFile())) << Log();
    }
}

TEST_F(StandaloneTest, AFactoryPresetNoneIsNamedIsACommandLineError) {
    const ProgramResult run = runProgram({GROMBLER_BINARY, "--no-gui", "--preset", "Jazz Fusion"}, Environment());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("no factory or user preset is named \"Jazz Fusion\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Singing Lead"), std::string::npos) << "the bank is listed: " << run.err;
}

TEST_F(StandaloneTest, APresetThatCannotBeReadStopsItBeforeItStarts) {
    std::ofstream(scratch / "garbage.fxp") << "CcnK but nothing more";
    ASSERT_EQ(mkfifo((scratch / "fifo.fxp").c_str(), 0600), 0);  // would block a read for ever
    for (const std::string& preset :
         {(scratch / "absent.fxp").string(), (scratch / "garbage.fxp").string(), (scratch / "fifo.fxp").string()}) {
        const ProgramResult run = runProgram({GROMBLER_BINARY, "--no-gui", "--load-preset", preset}, Environment());
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(preset), std::string::npos) << run.err;
    }
}

}  // namespace
