// What grombler plays live is what grombler-render renders from the same
// signal and preset: bit for bit through the preamp (with the panel open
// too), within 1e-6 through a cabinet (whose partitions differ: the live one
// matches the JACK buffer).
#include "SignalLoop.h"
#include "StandaloneHarness.h"
#include "XvfbServer.h"

#include <sndfile.h>
#include <cmath>
#include <optional>

namespace {

// The preamp leaves a residue on silence that dies away within a few blocks:
// the render starts with this much silence, which the live program has had
// (and more) before the signal reaches it, so both meet the signal alike.
constexpr std::size_t LeadingSilence = 80 * 256;  // whole blocks of 64 and 256 frames

struct MatchCase {
    const char* name;
    std::vector<std::string> settings;
    bool cabinet;
    // The server starts at 256 frames; another size is set while grombler
    // runs, which must rebuild its cabinet for it.
    jack_nframes_t buffer = 256;
    // With the panel open, which must show the settings without changing them.
    bool window = false;
    // A factory preset both programs are given by name instead of the settings.
    const char* factoryPreset = nullptr;
    // Started and stopped once before, so that its settings were saved: the
    // command line's preset must still win, exactly.
    bool restarted = false;
};

const MatchCase MatchCases[] = {
    {"Clean", {"Gain=0.15", "Stages=5", "Oversample=4x"}, false},
    {"Crunch", {"Gain=0.5", "Stages=7", "Oversample=2x", "Treble=0.8"}, false},
    {"Lead", {"Gain=1", "Stages=10", "Oversample=8x", "Output=-6"}, false},
    {"LeadThroughCabinet", {"Gain=1", "Stages=10", "Oversample=8x", "Output=-6"}, true},
    {"CabinetAfterTheBufferShrinks", {"Gain=0.5", "Stages=7", "Oversample=4x"}, true, 64},
    {"CrunchWithThePanelOpen", {"Gain=0.5", "Stages=7", "Oversample=2x", "Treble=0.8"}, false, 256, true},
    {"FactoryPresetByName", {}, false, 256, false, "singing lead"},
    {"FactoryPresetAfterARestart", {}, false, 256, false, "Doom", true},
};

class RenderMatch : public StandaloneTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(RenderMatch, LivePlaysWhatTheRenderRenders) {
    const MatchCase& match = GetParam();
    std::optional<XvfbServer> display;
    if (match.window) {
        display.emplace();
        if (!display->ok()) GTEST_SKIP() << "Xvfb could not start, so the panel has no display";
    }
    const std::filesystem::path preset = SavePreset(match.name, match.settings);
    const Audio signal = testSignal(1, 48000, 24000);
    Audio afterSilence = signal;
    afterSilence.samples.insert(afterSilence.samples.begin(), LeadingSilence, 0.0f);
    writeAudio(scratch / "signal.wav", afterSilence, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<std::string> render = {RENDER_BINARY, (scratch / "signal.wav").string(),
                                       "-o",          (scratch / "rendered.wav").string(),
                                       "--format",    "float",
                                       "-b",          "256",
                                       "-q"};
    std::vector<std::string> live = {"--no-connect"};
    for (auto* arguments : {&render, &live}) {
        if (match.factoryPreset)
            arguments->insert(arguments->end(), {"--preset", match.factoryPreset});
        else
            arguments->insert(arguments->end(), {"--load-preset", preset.string()});
    }
    if (match.cabinet) {
        const std::string cabinet = WriteCabinet().string();
        render.insert(render.end(), {"--ir", cabinet});
        live.insert(live.end(), {"--ir", cabinet});
    }
    const ProgramResult rendered = runProgram(render);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    Audio expected = readAudio(scratch / "rendered.wav");
    ASSERT_EQ(expected.frames(), afterSilence.frames());
    expected.samples.erase(expected.samples.begin(), expected.samples.begin() + LeadingSilence);

    // The signal is played after the leading silence, so that grombler meets
    // it as the render does however long it ran before; the server
    // freewheels while it plays, so no cycle is lost on a busy machine.
    std::vector<float> played = signal.samples;
    played.insert(played.begin(), LeadingSilence, 0.0f);
    if (match.restarted) {
        const auto before = StartGrombler(live, "before.log");
        ASSERT_TRUE(WaitUntilRunning("before.log")) << Log("before.log");
        ASSERT_EQ(Stop(*before), 0) << Log("before.log");
        ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    }
    const auto grombler = StartGrombler(live, "grombler.log",
                                        display ? std::optional<std::string>(display->displayName()) : std::nullopt);
    SignalLoop loop(*server, played, LeadingSilence + expected.frames());
    ASSERT_NE(loop.Recorder(), nullptr) << "the test clients could not open";
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    if (match.window) {
        ASSERT_EQ(Log().find("cannot open a window"), std::string::npos) << Log();
    }
    if (match.buffer != jack_get_buffer_size(loop.Recorder())) {
        ASSERT_EQ(jack_set_buffer_size(loop.Recorder(), match.buffer), 0);
    }
    ASSERT_EQ(loop.ConnectTo("grombler"), "") << Log();
    ASSERT_TRUE(loop.PlayAndRecord(120)) << "the recording did not complete\n" << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    ASSERT_TRUE(loop.Whole()) << "cycles were lost between the test clients and grombler";
    loop.left.erase(loop.left.begin(), loop.left.begin() + LeadingSilence);
    loop.right.erase(loop.right.begin(), loop.right.begin() + LeadingSilence);

    std::size_t differing = 0, first = expected.frames();
    double largest = 0;
    for (std::size_t i = 0; i < expected.frames(); ++i) {
        const double difference = std::abs(static_cast<double>(loop.left[i]) - expected.samples[i]);
        largest = std::max(largest, difference);
        const bool differs = match.cabinet ? !(difference <= 1e-6) : loop.left[i] != expected.samples[i];
        if (differs && differing++ == 0) first = i;
        if (differs && differing <= 5) std::printf("%zu: %.9g vs %.9g\n", i, loop.left[i], expected.samples[i]);
    }
    EXPECT_EQ(differing, 0u) << "first at frame " << first << ", largest difference " << largest;
    EXPECT_EQ(loop.right, loop.left) << "both outputs carry the one preamp";
}

INSTANTIATE_TEST_SUITE_P(Settings, RenderMatch, ::testing::ValuesIn(MatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
