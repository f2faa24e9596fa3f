// The settings grombler keeps between runs: the preamp's state, the cabinet
// and the connections come back after a restart; each signal that ends it
// saves them; a damaged file is reported
// and ignored; the file is replaced whole and survives any text in a value.
#include "SignalLoop.h"
#include "StandaloneHarness.h"

#include "Settings.h"
#include "ToolError.h"

#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

// Reads in binary, so two files compare byte for byte. A file that cannot be opened gives an empty
// string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Polls until the port reports a latency other than zero, since the value may not be there yet
// when grombler has just started. A result of 0 means that ten seconds passed without one.
jack_nframes_t CaptureLatency(jack_client_t* client, const char* port) {
    jack_latency_range_t range{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (range.min == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        jack_port_get_latency_range(jack_port_by_name(client, port), JackCaptureLatency, &range);
    }
    return range.min;
}

TEST_F(StandaloneTest, SettingsCabinetAndConnectionsComeBackAfterARestart) {
    const std::filesystem::path preset = SavePreset("lead", {"Gain=1", "Stages=10", "Oversample=8x"});
    const std::string cabinet = WriteCabinet().string();
    // Declared outside the block below so that the player and recorder ports outlive the first run
    // and are still there for the second to connect to.
    SignalLoop loop(*server, {}, 1);
    {
        const auto first =
            StartGrombler({"--no-connect", "--load-preset", preset.string(), "--ir", cabinet}, "first.log");
        ASSERT_TRUE(WaitUntilRunning("first.log")) << Log("first.log");
        // The connections are made from outside while grombler runs with --no-connect, so what it
        // saves must be what JACK holds at the end, not something it was told at the start.
        ASSERT_EQ(loop.ConnectTo("grombler"), "") << Log("first.log");
        EXPECT_EQ(Stop(*first), 0) << Log("first.log");
    }
    // Read after Stop, because the settings are written on the way out.
    const std::string saved = FileText(SettingsFile());
    // The key in front and the newline behind make each search match a whole value, not just the
    // beginning of a longer one.
    EXPECT_NE(saved.find("ir " + cabinet + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("input tester_player:play\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("left tester_recorder:left\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("right tester_recorder:right\n"), std::string::npos) << saved;

    // No preset, cabinet or --no-connect this time: whatever comes back can only come from the
    // settings file.
    const auto second = StartGrombler({}, "second.log");
    jack_client_t* tester = loop.Recorder();
    ASSERT_TRUE(WaitUntilRunning("second.log")) << Log("second.log");
    EXPECT_EQ(CaptureLatency(tester, "grombler:out_left"), 5u) << "the saved 8x oversampling";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Gives the connections up to ten seconds to return, watching out_left; the other two ports
    // are then looked at once.
    while (!jack_port_connected_to(jack_port_by_name(tester, "grombler:out_left"), "tester_recorder:left") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(jack_port_connected_to(jack_port_by_name(tester, "grombler:in"), "tester_player:play"));
    EXPECT_TRUE(jack_port_connected_to(jack_port_by_name(tester, "grombler:out_right"), "tester_recorder:right"));
    EXPECT_EQ(Stop(*second), 0) << Log("second.log");
    EXPECT_NE(Log("second.log").find("cabinet " + cabinet), std::string::npos) << Log("second.log");
    EXPECT_EQ(FileText(SettingsFile()), saved) << "a run that changed nothing saves the same settings";
}

// The parameter is the number of the signal to send.
class EndingSignal : public StandaloneTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, StopsItCleanlyWithTheSettingsSaved) {
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    grombler->signal(GetParam());
    const int status = grombler->wait(20);
    // A signal left to its default action would kill the process, and WIFEXITED would then be
    // false; a true value shows that grombler caught it and left through its normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "it did not end by itself\n" << Log();
    EXPECT_EQ(WEXITSTATUS(status), 0) << Log();
    EXPECT_NE(Log().find("settings saved"), std::string::npos) << Log();
    EXPECT_TRUE(ReadSettings(SettingsFile()));
}

// sigabbrev_np gives the name without its prefix, such as TERM for SIGTERM, which suits a test
// name made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// One settings file and the words the log must contain after grombler has met it; the name becomes
// the end of the test's name.
struct DamagedCase {
    const char* name;
    const char* text;
    const char* report;
};

// The first text is split in two because a hexadecimal escape would otherwise run on into the E.
// "0g" has a character that is no hex digit and "0a0" has an odd number of them, so both fail
// while the file is read. "00ff" is well-formed hex, gets past that stage and is refused only by
// the effect, hence its different report.
const DamagedCase DamagedCases[] = {
    {"NotSettings",
     "\x7f"
     "ELF\x02\x01\x01 garbage",
     "damaged"},
    {"Empty", "", "damaged"},
    {"StateNotHex", "grombler-standalone 1\nstate 0g\n", "damaged"},
    {"StateOddLength", "grombler-standalone 1\nstate 0a0\n", "damaged"},
    {"StateTheEffectRefuses", "grombler-standalone 1\nstate 00ff\n", "not taken"},
    {"ConnectionOutsideItsSection", "grombler-standalone 1\nleft system:playback_1\n", "damaged"},
    {"BrokenEscape", "grombler-standalone 1\nir /tmp/a\\q\n", "damaged"},
    {"UnknownKey", "grombler-standalone 1\nvolume 11\n", "damaged"},
};

class DamagedSettings : public StandaloneTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, AreReportedIgnoredAndReplaced) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // grombler starts.
    std::ofstream(SettingsFile(), std::ios::binary) << GetParam().text;
    const auto grombler = StartGrombler({"--no-connect"});
    EXPECT_TRUE(WaitUntilRunning()) << "grombler did not come up\n" << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_NE(Log().find(GetParam().report), std::string::npos) << Log();
    EXPECT_NO_THROW(ReadSettings(SettingsFile())) << "the damaged file is replaced on the way out";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, ::testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, KeepsEveryValueWhateverItsText) {
    const ScratchDirectory scratch;
    // Nothing here creates the grombler folder, so WriteSettings has to.
    const std::filesystem::path path = scratch / "grombler" / "standalone";
    StandaloneSettings settings;
    // The bytes include zero and both sides of the sign bit, where text handling or signed
    // characters would go wrong.
    settings.state = {0, 1, 0x7f, 0x80, 0xff};
    // A newline would end the line early and a backslash starts an escape, so both must be escaped
    // on writing and restored on reading.
    settings.impulseResponse = "/irs/a back\\slash\nand a newline\r.wav";
    settings.recentImpulseResponses = {settings.impulseResponse, "/irs/plain.wav"};
    // Two inputs, one left and no right: a list may be empty while the connections as a whole are
    // present.
    settings.connections = Connections{{"system:capture_1", "other:out 2"}, {"system:playback_1"}, {}};
    WriteSettings(path, settings);
    // The second write has to replace an existing file, the first one creates it.
    WriteSettings(path, settings);
    const std::optional<StandaloneSettings> read = ReadSettings(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->state, settings.state);
    EXPECT_EQ(read->impulseResponse, settings.impulseResponse);
    EXPECT_EQ(read->recentImpulseResponses, settings.recentImpulseResponses);
    ASSERT_TRUE(read->connections);
    EXPECT_EQ(read->connections->input, settings.connections->input);
    EXPECT_EQ(read->connections->left, settings.connections->left);
    EXPECT_TRUE(read->connections->right.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file is left beside the settings";
}

// Connections that were never set must read back as absent, which differs from present with empty
// lists.
TEST(SettingsFile, WithoutConnectionsSavesNone) {
    const ScratchDirectory scratch;
    WriteSettings(scratch / "standalone", StandaloneSettings{});
    const std::optional<StandaloneSettings> read = ReadSettings(scratch / "standalone");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->connections);
    // A file that does not exist is no error: the result is simply empty.
    EXPECT_FALSE(ReadSettings(scratch / "absent"));
}

TEST(SettingsFile, AWriteThatCannotBeIsAnError) {
    const ScratchDirectory scratch;
    // A regular file in the folder's place blocks the write whatever rights the user has, which a
    // read-only folder would not do for root.
    std::ofstream(scratch / "blocker") << "a file where the folder would go";
    EXPECT_THROW(WriteSettings(scratch / "blocker" / "standalone", StandaloneSettings{}), ToolError);
}

}  // namespace
