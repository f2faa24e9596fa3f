// What grombler plays live is what grombler-render renders from the same
// signal and preset: bit for bit through the preamp (with the panel open
// too), within 1e-6 through a cabinet (whose partitions differ: the live one
// matches the JACK buffer).
#include "SignalLoop.h"
#include "StandaloneHarness.h"
#include "XvfbServer.h"

#include <sndfile.h>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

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
};

const MatchCase MatchCases[] = {
    {"Clean", {"Gain=0.15", "Stages=5", "Oversample=4x"}, false},
    {"Crunch", {"Gain=0.5", "Stages=7", "Oversample=2x", "Treble=0.8"}, false},
    {"Lead", {"Gain=1", "Stages=10", "Oversample=8x", "Output=-6"}, false},
    {"LeadThroughCabinet", {"Gain=1", "Stages=10", "Oversample=8x", "Output=-6"}, true},
    {"CabinetAfterTheBufferShrinks", {"Gain=0.5", "Stages=7", "Oversample=4x"}, true, 64},
    {"CrunchWithThePanelOpen", {"Gain=0.5", "Stages=7", "Oversample=2x", "Treble=0.8"}, false, 256, true},
    {"FactoryPresetByName", {}, false, 256, false, "singing lead"},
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

    // A server that drops cycles under load may cost a run its wholeness
    // (or grombler a late block): such a run is played again, up to twice.
    for (int attempt = 1;; ++attempt) {
        const auto grombler = StartGrombler(
            live, "grombler.log", display ? std::optional<std::string>(display->displayName()) : std::nullopt);
        SignalLoop loop(*server, signal.samples, expected.frames());
        ASSERT_TRUE(WaitUntilRunning()) << Log();
        if (match.window) {
            ASSERT_EQ(Log().find("cannot open a window"), std::string::npos) << Log();
        }
        if (match.buffer != jack_get_buffer_size(loop.Recorder())) {
            ASSERT_EQ(jack_set_buffer_size(loop.Recorder(), match.buffer), 0);
        }
        ASSERT_EQ(loop.ConnectTo("grombler"), "") << Log();
        std::this_thread::sleep_for(std::chrono::seconds(1));  // well past the leading silence
        ASSERT_TRUE(loop.PlayAndRecord(60)) << "the recording did not complete\n" << Log();
        EXPECT_EQ(Stop(*grombler), 0) << Log();

        std::size_t differing = 0, first = expected.frames();
        double largest = 0;
        for (std::size_t i = 0; i < expected.frames(); ++i) {
            const double difference = std::abs(static_cast<double>(loop.left[i]) - expected.samples[i]);
            largest = std::max(largest, difference);
            const bool differs = match.cabinet ? !(difference <= 1e-6) : loop.left[i] != expected.samples[i];
            if (differs && differing++ == 0) first = i;
            if (differs && differing <= 5) std::printf("%zu: %.9g vs %.9g\n", i, loop.left[i], expected.samples[i]);
        }
        const bool whole = loop.Whole();
        if ((!whole || differing > 0) && loop.Xruns() > 0 && attempt < 3) {
            std::printf("attempt %d: %d xruns, %s, %zu samples differing; playing again\n", attempt, loop.Xruns(),
                        whole ? "whole" : "not whole", differing);
            continue;
        }
        ASSERT_TRUE(whole) << "cycles were lost between the test clients and grombler (" << loop.Xruns() << " xruns)";
        EXPECT_EQ(differing, 0u) << "first at frame " << first << ", largest difference " << largest;
        EXPECT_EQ(loop.right, loop.left) << "both outputs carry the one preamp";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, RenderMatch, ::testing::ValuesIn(MatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
