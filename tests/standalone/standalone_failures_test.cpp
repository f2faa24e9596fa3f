// grombler's failures: no server gives one line saying how to start one and
// exit status 1; the server going away ends it cleanly with the settings
// saved; ports that go away leave it running; without a display it runs
// headless; a cabinet that cannot be read leaves it running without one; a
// preset that cannot be read stops it before it starts.
#include "SignalLoop.h"
#include "StandaloneHarness.h"

#include <algorithm>
#include <fstream>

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
        EXPECT_NE(Log().find(response), std::string::npos) << Log();
        EXPECT_NE(Log().find("playing without a cabinet"), std::string::npos) << Log();
        std::ifstream settings(SettingsFile());
        const std::string saved((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved.find("\nir "), std::string::npos) << "a cabinet that never played is not saved";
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
    for (const std::string& preset : {(scratch / "absent.fxp").string(), (scratch / "garbage.fxp").string()}) {
        const ProgramResult run = runProgram({GROMBLER_BINARY, "--no-gui", "--load-preset", preset}, Environment());
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(preset), std::string::npos) << run.err;
    }
}

}  // namespace
