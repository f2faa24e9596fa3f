// SPDX-License-Identifier: GPL-3.0-or-later
// The settings grombler keeps between runs: the preamp's state, the cabinet
// and the connections come back after a restart; each signal that ends it
// saves them, SIGUSR1 saves them as it runs; a damaged file is reported and
// kept aside, one from another system or a later version is read; the
// connections an option or a missing port leaves alone stay saved; a second
// grombler on the same file does not overwrite it; the file is replaced
// whole (through a link) and survives any text in a value.
#include "SignalLoop.h"
#include "StandaloneHarness.h"

#include "Settings.h"
#include "ToolError.h"
#include "effect/CabinetResponses.h"
#include "effect/PreampInstance.h"
#include "effect/StateChunk.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

// Reads the file as raw bytes, so carriage returns and binary garbage compare exactly. A file that
// cannot be opened gives an empty string rather than an error, so a missing file shows up as a
// failed search or comparison in the test.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Polls until the port reports a capture latency above zero, since the value can arrive some time
// after the client says it runs. Returns 0 if ten seconds pass without one, so a port whose
// latency really is zero costs the full wait. The port is looked up again at every poll.
jack_nframes_t CaptureLatency(jack_client_t* client, const char* port) {
    jack_latency_range_t range{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (range.min == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        jack_port_get_latency_range(jack_port_by_name(client, port), JackCaptureLatency, &range);
    }
    return range.min;
}

// The first run gets its state from options and its connections from the test, and the second
// starts with no options at all. Whatever the second run has must therefore come from the settings
// file.
TEST_F(StandaloneTest, SettingsCabinetAndConnectionsComeBackAfterARestart) {
    const std::filesystem::path preset = SavePreset("lead", {"Gain=1", "Stages=10", "Oversample=8x"});
    const std::string cabinet = WriteCabinet().string();
    // Declared outside the block below because the loop's ports must outlive the first grombler:
    // the second one can reconnect only to ports that still exist.
    SignalLoop loop(*server, {}, 1);
    {
        // With --no-connect the start makes no connections of its own, so the ones found in the
        // file are those ConnectTo makes while it runs.
        const auto first =
            StartGrombler({"--no-connect", "--load-preset", preset.string(), "--ir", cabinet}, "first.log");
        ASSERT_TRUE(WaitUntilRunning("first.log")) << Log("first.log");
        ASSERT_EQ(loop.ConnectTo("grombler"), "") << Log("first.log");
        EXPECT_EQ(Stop(*first), 0) << Log("first.log");
    }
    // Copied now because the second run writes the same file again; the copy is what that later
    // write is compared with.
    const std::string saved = FileText(SettingsFile());
    // The line end is part of the search, so the whole value has to match and not just its
    // beginning.
    EXPECT_NE(saved.find("ir " + cabinet + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("input tester_player:play\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("left tester_recorder:left\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("right tester_recorder:right\n"), std::string::npos) << saved;
    // The response played as the instance's own cabinet (Cabinet on, Cabinet
    // Type User); the settings keep its path, not its samples, which come
    // back from the file.
    const std::optional<StandaloneSettings> kept = ReadSettings(SettingsFile());
    ASSERT_TRUE(kept);
    // 65 floats of 4 bytes make 260 bytes. A state that carried the response's samples would be
    // larger, so the exact size shows that they were left out.
    EXPECT_EQ(kept->state.size(), 65 * sizeof(float));
    EXPECT_EQ(SliderInChunk(kept->state, Slider::Cabinet), 1.0);
    EXPECT_EQ(SliderInChunk(kept->state, Slider::CabinetType), UserCabinetOption);

    const auto second = StartGrombler({}, "second.log");
    jack_client_t* tester = loop.Recorder();
    ASSERT_TRUE(WaitUntilRunning("second.log")) << Log("second.log");
    // Latency shows from outside the process that the state was applied: it is read from the
    // running port and not from the file.
    EXPECT_EQ(CaptureLatency(tester, "grombler:out_left"), 5u) << "the saved 8x oversampling";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!jack_port_connected_to(jack_port_by_name(tester, "grombler:out_left"), "tester_recorder:left") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(jack_port_connected_to(jack_port_by_name(tester, "grombler:in"), "tester_player:play"));
    EXPECT_TRUE(jack_port_connected_to(jack_port_by_name(tester, "grombler:out_right"), "tester_recorder:right"));
    EXPECT_EQ(Stop(*second), 0) << Log("second.log");
    EXPECT_NE(Log("second.log").find("cabinet " + cabinet), std::string::npos) << Log("second.log");
    // Compares the complete text, so reordered lines or an entry added twice by loading and saving
    // again would fail here too.
    EXPECT_EQ(FileText(SettingsFile()), saved) << "a run that changed nothing saves the same settings";
}

// The parameter is the signal number, which gives each signal its own test with a fresh grombler.
class EndingSignal : public StandaloneTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, StopsItCleanlyWithTheSettingsSaved) {
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    // The signal is sent directly and the raw wait status is kept, because the checks below must
    // tell an orderly exit from a death by the signal.
    grombler->signal(GetParam());
    const int status = grombler->wait(20);
    // The default action of each signal listed below ends the process, and WIFEXITED is then
    // false. A signal left without handling is therefore caught here, before the exit code is
    // looked at.
    ASSERT_TRUE(WIFEXITED(status)) << "it did not end by itself\n" << Log();
    EXPECT_EQ(WEXITSTATUS(status), 0) << Log();
    EXPECT_NE(Log().find("settings saved"), std::string::npos) << Log();
    // ReadSettings gives an empty result for an absent file, so this also proves that one was
    // written.
    EXPECT_TRUE(ReadSettings(SettingsFile()));
}

// sigabbrev_np returns the name without its SIG prefix, so SIGINT's test ends in INT.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR2, SIGALRM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Both signals would end a process that leaves them at their default action. SIGPIPE goes first,
// so if it did end grombler, no settings file would appear and Running would be false.
TEST_F(StandaloneTest, SigusrOneSavesAsItRunsAndABrokenPipeDoesNotEndIt) {
    const std::filesystem::path preset = SavePreset("lead", {"Gain=1", "Stages=10"});
    const auto grombler = StartGrombler({"--no-connect", "--load-preset", preset.string()});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    grombler->signal(SIGPIPE);
    grombler->signal(SIGUSR1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The file's appearance stands for the finished save. This relies on no settings file being
    // there when the test begins, and on the file taking its name only once it is complete.
    while (!std::filesystem::exists(SettingsFile()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(ReadSettings(SettingsFile())) << Log();
    EXPECT_TRUE(grombler->Running()) << "it saves and plays on\n" << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
}

// One damaged file: name becomes the test's suffix, text is the file's full content, and report is
// a piece of the log line expected for it. As text is a C string it ends at its first zero byte,
// so a case cannot contain one.
struct DamagedCase {
    const char* name;
    const char* text;
    const char* report;
};

// The first text is split after \x7f because a hex escape takes in every hex digit that follows,
// and the E of ELF is one. In the state cases 0g has a character that is no hex digit and 0a0 has
// half a byte left over. 00ff decodes to two proper bytes and is refused only when the effect
// loads it, hence its different report.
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
};

class DamagedSettings : public StandaloneTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, AreReportedKeptAsideAndReplaced) {
    // An output stream does not create folders, so the settings folder has to exist before the
    // file is written.
    std::filesystem::create_directories(SettingsFile().parent_path());
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before grombler starts.
    std::ofstream(SettingsFile(), std::ios::binary) << GetParam().text;
    const auto grombler = StartGrombler({"--no-connect"});
    // Not an ASSERT: if the start fails, the checks below still run and tell how far the handling
    // of the file got.
    EXPECT_TRUE(WaitUntilRunning()) << "grombler did not come up\n" << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_NE(Log().find(GetParam().report), std::string::npos) << Log();
    EXPECT_NE(Log().find("kept as " + SettingsFile().string() + ".bad"), std::string::npos) << Log();
    EXPECT_EQ(FileText(SettingsFile().string() + ".bad"), GetParam().text) << "what it held is kept";
    EXPECT_NO_THROW(ReadSettings(SettingsFile())) << "the damaged file is replaced on the way out";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, ::testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that cannot be read at all: kept aside too, and none blocks the start.
class UnreadableSettings : public StandaloneTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses the kind of file: true a FIFO, false a file without permissions. A plain
// open of a FIFO for reading waits until somebody opens it for writing, which nobody does here, so
// a start that did so would hang and fail WaitUntilRunning.
TEST_P(UnreadableSettings, AreKeptAsideAndNeverBlockTheStart) {
    const bool fifo = GetParam();
    std::filesystem::create_directories(SettingsFile().parent_path());
    if (fifo) {
        ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0600), 0);
    } else {
        if (geteuid() == 0) GTEST_SKIP() << "a file of mode 000 is readable by root: this case needs another user";
        std::ofstream(SettingsFile()) << "grombler-standalone 1\nir /irs/kept.wav\n";
        // The permissions go last, as the file has to be written first; the stream above is
        // already closed.
        std::filesystem::permissions(SettingsFile(), std::filesystem::perms::none);
    }
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_NE(Log().find("kept as " + SettingsFile().string() + ".bad"), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile().string() + ".bad"));
    // Reading succeeds only if the way out left an ordinary readable file under the original name,
    // in place of the one moved aside.
    EXPECT_TRUE(ReadSettings(SettingsFile()));
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableSettings, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Fifo" : "Mode000"); });

TEST_F(StandaloneTest, SettingsFromAnotherSystemOrALaterVersionAreRead) {
    const std::string cabinet = WriteCabinet().string();
    std::filesystem::create_directories(SettingsFile().parent_path());
    // Three departures in one file: a space after the version number, CRLF line ends, and the key
    // volume, which is unknown to this version. A carriage return left on the ir line would become
    // part of the path, and the cabinet would not be found.
    std::ofstream(SettingsFile(), std::ios::binary) << "grombler-standalone 1 \r\nir " << cabinet << "\r\nrecent "
                                                    << cabinet << "\r\nrecent /irs/other.wav\r\nvolume 11\r\n";
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_EQ(Log().find("damaged"), std::string::npos) << Log();
    EXPECT_NE(Log().find("cabinet " + cabinet), std::string::npos) << Log();
    const std::string saved = FileText(SettingsFile());
    // The search spans three whole lines, so it checks several things at once: the carriage
    // returns are gone, the recent entries keep their order, and loading the cabinet did not list
    // it a second time.
    EXPECT_NE(saved.find("\nir " + cabinet + "\nrecent " + cabinet + "\nrecent /irs/other.wav\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\nvolume 11\n"), std::string::npos) << "the later version's key is kept: " << saved;
}

TEST_F(StandaloneTest, ALinkedSettingsFileIsWrittenThrough) {
    const std::filesystem::path real = scratch / "dotfiles" / "grombler-settings";
    std::filesystem::create_directories(real.parent_path());
    // The link's target is made a valid settings file first, so that grombler starts from a
    // readable file and not from a dangling link.
    WriteSettings(real, StandaloneSettings{});
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::filesystem::create_symlink(real, SettingsFile());
    // The --ir option gives this run a value to save, which can then be looked for in the target.
    const auto grombler = StartGrombler({"--no-connect", "--ir", WriteCabinet().string()});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    // Renaming a new file onto the link's own name would replace the link with a regular file and
    // leave the target as it was. The two checks together rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile()));
    EXPECT_NE(FileText(real).find("\nir "), std::string::npos) << FileText(real);
}

// What each way of starting connects, and saves: an option changes its own
// side only, --no-connect this run only, and a missing port stays saved.
struct ConnectionCase {
    const char* name;
    std::vector<std::string> args;
    // Written to the settings before the start. The saved outputs are not listed, as they are the
    // same in every case: tester_recorder's left and right.
    std::vector<std::string> savedInput;
    // Connected while it runs, and saved afterwards (the saved side a
    // missing port is added to).
    std::vector<std::string> input, left, right;
    // Only the input has its own list for afterwards; the test works out the expected outputs from
    // left and right.
    std::vector<std::string> savedAfterInput;
};

// In the last case the file lists unplugged:capture_1 before tester_player:play. Only the second
// exists, so only it is connected. Afterwards the connected port is saved first and the missing
// one added behind it, which reverses the two.
const ConnectionCase ConnectionCases[] = {
    {"InputOnly",
     {"--input", "system:capture_2"},
     {"tester_player:play"},
     {"system:capture_2"},
     {"tester_recorder:left"},
     {"tester_recorder:right"},
     {"system:capture_2"}},
    {"OutputOnly",
     {"--output", "system:playback_1,system:playback_2"},
     {"tester_player:play"},
     {"tester_player:play"},
     {"system:playback_1"},
     {"system:playback_2"},
     {"tester_player:play"}},
    {"NoConnectForThisRunOnly", {"--no-connect"}, {"tester_player:play"}, {}, {}, {}, {"tester_player:play"}},
    {"AMissingPortStaysSaved",
     {},
     {"unplugged:capture_1", "tester_player:play"},
     {"tester_player:play"},
     {"tester_recorder:left"},
     {"tester_recorder:right"},
     {"tester_player:play", "unplugged:capture_1"}},
};

class SavedConnections : public StandaloneTest, public ::testing::WithParamInterface<ConnectionCase> {};

// JACK returns null for a port without connections, which becomes an empty list here. Otherwise
// the array ends in a null pointer and belongs to the caller: the names are copied into strings
// before jack_free releases it.
std::vector<std::string> ConnectedTo(jack_client_t* client, const std::string& port) {
    std::vector<std::string> names;
    if (const char** ports = jack_port_get_all_connections(client, jack_port_by_name(client, port.c_str()))) {
        for (const char** name = ports; *name != nullptr; ++name) names.emplace_back(*name);
        jack_free(ports);
    }
    return names;
}

TEST_P(SavedConnections, ChangeOnlyWhatTheStartAskedFor) {
    const ConnectionCase& wanted = GetParam();
    // Made before grombler starts, so that the tester ports named in the saved connections already
    // exist when it looks for them.
    SignalLoop loop(*server, {}, 1);
    StandaloneSettings before;
    before.connections = Connections{wanted.savedInput, {"tester_recorder:left"}, {"tester_recorder:right"}};
    WriteSettings(SettingsFile(), before);
    const auto grombler = StartGrombler(wanted.args);
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    jack_client_t* tester = loop.Recorder();
    // Connections are made right after it says it runs; the last one is waited for.
    const std::string last = !wanted.right.empty() ? "grombler:out_right" : "";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With --no-connect there is no connection to wait for: last is empty and the loop is skipped.
    while (!last.empty() && ConnectedTo(tester, last).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ConnectedTo(tester, "grombler:in"), wanted.input);
    EXPECT_EQ(ConnectedTo(tester, "grombler:out_left"), wanted.left);
    EXPECT_EQ(ConnectedTo(tester, "grombler:out_right"), wanted.right);
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    const std::optional<StandaloneSettings> after = ReadSettings(SettingsFile());
    // Both levels are optional: the file may be absent, and a file may hold no connections. The
    // lines below need both.
    ASSERT_TRUE(after && after->connections) << Log();
    EXPECT_EQ(after->connections->input, wanted.savedAfterInput) << Log();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // OutputOnly has system:playback_1 and expects its new ports to be saved.
    // NoConnectForThisRunOnly has an empty left, which the first condition catches before left[0]
    // is read, and expects the tester's ports unchanged.
    const bool outputsChanged = !wanted.left.empty() && wanted.left[0].rfind("system:", 0) == 0;
    EXPECT_EQ(after->connections->left,
              outputsChanged ? wanted.left : std::vector<std::string>{"tester_recorder:left"});
    EXPECT_EQ(after->connections->right,
              outputsChanged ? wanted.right : std::vector<std::string>{"tester_recorder:right"});
}

INSTANTIATE_TEST_SUITE_P(Starts, SavedConnections, ::testing::ValuesIn(ConnectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A saved state whose values lie beyond their controls' ranges (written by
// hand, or by a broken version) plays and is saved held to those ranges: not
// at 3e38 or in silence, and not saved so again.
TEST_F(StandaloneTest, OutOfRangeSavedValuesPlayAndAreSavedWithinTheirRanges) {
    // Supplies a state of the right size and layout, in which only the parameters' values are then
    // spoiled.
    PreampInstance fresh(48000);
    std::vector<unsigned char> state = fresh.SaveState();
    for (const PreampParameter& parameter : PreampParameters) {
        // Even sliders go far above their range and odd ones far below, so both ends are tested. A
        // minimum of 0 on an odd slider gives -1000000, for example. Both extremes are finite
        // floats.
        const float wild = parameter.slider % 2 == 0 ? 1e30f : static_cast<float>(parameter.min - 1e6);
        // Each slider is a 4-byte float at four times its number, so slider 10 fills bytes 40 to
        // 43. Copying with memcpy avoids any demand on the buffer's alignment.
        std::memcpy(state.data() + 4 * static_cast<std::size_t>(parameter.slider), &wild, sizeof wild);
    }
    StandaloneSettings before;
    before.state = state;
    WriteSettings(SettingsFile(), before);
    const auto grombler = StartGrombler({"--no-connect"});
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    {
        SignalLoop loop(*server, testSignal(1, 48000, 9600).samples, 9600);
        ASSERT_EQ(loop.ConnectTo("grombler"), "") << Log();
        ASSERT_TRUE(loop.PlayAndRecord(60)) << Log();
        // A NaN fails this as well, because any comparison with it is false.
        EXPECT_TRUE(std::all_of(loop.left.begin(), loop.left.end(), [](float x) { return std::abs(x) <= 16.0f; }))
            << "the output runs away";
    }
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    const std::optional<StandaloneSettings> after = ReadSettings(SettingsFile());
    ASSERT_TRUE(after);
    // Has to hold before the loop reads: the offsets below are only known to lie inside a state of
    // this size.
    ASSERT_EQ(after->state.size(), state.size());
    for (const PreampParameter& parameter : PreampParameters) {
        float value = 0;
        std::memcpy(&value, after->state.data() + 4 * static_cast<std::size_t>(parameter.slider), sizeof value);
        // Uses the same even and odd split as above: a value sent too high must end at the
        // maximum, one sent too low at the minimum.
        const double end = parameter.slider % 2 == 0 ? parameter.max : parameter.min;
        // The limit is narrowed to float because the state stores floats; a limit such as 0.1
        // differs between double and float.
        EXPECT_EQ(value, static_cast<float>(end)) << parameter.name;
    }
}

// The two runs load different presets, so a write by the second would change the file's contents.
// The first must be running before the second starts, or it would not be settled which of them
// holds the settings.
TEST_F(StandaloneTest, ASecondGromblerOnTheSameSettingsSaysSoAndDoesNotOverwriteThem) {
    const std::filesystem::path lead = SavePreset("lead", {"Gain=1", "Stages=10"});
    const std::filesystem::path clean = SavePreset("clean", {"Gain=0.1", "Stages=5"});
    const auto first = StartGrombler({"--no-connect", "--load-preset", lead.string()}, "first.log");
    ASSERT_TRUE(WaitUntilRunning("first.log")) << Log("first.log");
    const auto second = StartGrombler({"--no-connect", "--load-preset", clean.string()}, "second.log");
    ASSERT_TRUE(WaitUntilRunning("second.log")) << Log("second.log");
    EXPECT_NE(Log("second.log").find("another grombler uses the settings"), std::string::npos) << Log("second.log");
    EXPECT_EQ(Stop(*first), 0) << Log("first.log");
    // Taken between the two stops: after the first has saved on its way out and before the second
    // gets its chance to.
    const std::string saved = FileText(SettingsFile());
    // JACK client names are unique, so the second client runs as grombler-01 while the first holds
    // the plain name; Stop needs the name to address the right one.
    EXPECT_EQ(Stop(*second, "grombler-01"), 0) << Log("second.log");
    EXPECT_EQ(FileText(SettingsFile()), saved) << "the second one, quitting last, overwrote the first one's settings";
}

TEST(SettingsFile, KeepsEveryValueWhateverItsText) {
    const ScratchDirectory scratch;
    // Nothing here creates the grombler folder, so the first write has to.
    const std::filesystem::path path = scratch / "grombler" / "standalone";
    StandaloneSettings settings;
    // Includes a zero byte and bytes with the high bit set, which would come back wrong if the
    // state were handled as a C string or through signed characters.
    settings.state = {0, 1, 0x7f, 0x80, 0xff};
    // The file is made of lines with backslash escapes, so a raw newline would cut the value in
    // two and a raw backslash would start an escape.
    settings.impulseResponse = "/irs/a back\\slash\nand a newline\r.wav";
    settings.recentImpulseResponses = {settings.impulseResponse, "/irs/plain.wav"};
    settings.connections = Connections{{"system:capture_1", "other:out 2"}, {"system:playback_1"}, {}};
    WriteSettings(path, settings);
    // The second write covers replacing an existing file, which the first one does not.
    WriteSettings(path, settings);
    const std::optional<StandaloneSettings> read = ReadSettings(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->state, settings.state);
    EXPECT_EQ(read->impulseResponse, settings.impulseResponse);
    EXPECT_EQ(read->recentImpulseResponses, settings.recentImpulseResponses);
    ASSERT_TRUE(read->connections);
    EXPECT_EQ(read->connections->input, settings.connections->input);
    EXPECT_EQ(read->connections->left, settings.connections->left);
    // An empty side must come back as empty while the connections as a whole still count as saved.
    EXPECT_TRUE(read->connections->right.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file is left beside the settings";
}

// Keeps two kinds of nothing apart: a file without connections reads as settings whose connections
// are unset, while an absent file gives no settings at all and does not throw.
TEST(SettingsFile, WithoutConnectionsSavesNone) {
    const ScratchDirectory scratch;
    WriteSettings(scratch / "standalone", StandaloneSettings{});
    const std::optional<StandaloneSettings> read = ReadSettings(scratch / "standalone");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->connections);
    EXPECT_FALSE(ReadSettings(scratch / "absent"));
}

// A regular file stands where the parent folder should be, so the folder cannot be made. Unlike a
// permission bit, this stops root as well, so the test needs no particular user.
TEST(SettingsFile, AWriteThatCannotBeIsAnError) {
    const ScratchDirectory scratch;
    std::ofstream(scratch / "blocker") << "a file where the folder would go";
    EXPECT_THROW(WriteSettings(scratch / "blocker" / "standalone", StandaloneSettings{}), ToolError);
}

}  // namespace
