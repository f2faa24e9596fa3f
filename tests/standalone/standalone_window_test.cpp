// SPDX-License-Identifier: GPL-3.0-or-later
// grombler's window: a drag on the panel reaches the processing instance
// (and so the settings saved on the way out), through the instance's inbox;
// a click on the cabinet's name steps through the recent responses; a click
// with no time between press and release counts as any other.
#include "StandaloneHarness.h"
#include "XvfbServer.h"

#include "Settings.h"
#include "effect/PanelLayout.h"
#include "effect/PreampInstance.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

std::size_t Occurrences(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

TEST_F(StandaloneTest, ADragOnThePanelReachesTheSound) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed to drag the knob";
    XvfbServer display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb could not start, so the panel has no display";
    // The table is searched at compile time, and the entry supplies both the knob's place on the
    // panel and its slider index.
    constexpr const PreampParameter& stages = ParameterNamed("Stages");
    // Six stages is the starting point that the last check compares against.
    const std::filesystem::path preset = SavePreset("few", {"Stages=6"});
    const auto grombler =
        StartGrombler({"--no-connect", "--load-preset", preset.string()}, "grombler.log", display.displayName());
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    // Without a window the pointer would move over an empty display, and the failure would look
    // like a lost drag.
    ASSERT_EQ(Log().find("cannot open a window"), std::string::npos) << Log();

    // The knob turns up as the pointer moves up; the window sits at the
    // display's corner (no window manager).
    const std::string x = std::to_string(static_cast<int>((stages.panelArea.x1 + stages.panelArea.x2) / 2));
    // The middle of the knob's area, cut to whole pixels for xdotool. With y at 150, the button
    // goes down at 150 and the pointer moves to 130 and then 30 before the release.
    const std::string y = std::to_string(static_cast<int>((stages.panelArea.y1 + stages.panelArea.y2) / 2));
    // One xdotool process runs the whole chain, so the button stays down between the moves. The
    // pauses give the window time to handle the press, each move and the release before the next
    // step or the stop.
    const ProgramResult drag = runProgram({"/usr/bin/xdotool",
                                           "mousemove",
                                           "--sync",
                                           x,
                                           y,
                                           "mousedown",
                                           "1",
                                           "sleep",
                                           "0.2",
                                           "mousemove",
                                           "--sync",
                                           x,
                                           std::to_string(std::stoi(y) - 20),
                                           "sleep",
                                           "0.1",
                                           "mousemove",
                                           "--sync",
                                           x,
                                           std::to_string(std::stoi(y) - 120),
                                           "sleep",
                                           "0.2",
                                           "mouseup",
                                           "1",
                                           "sleep",
                                           "0.3"},
                                          {"DISPLAY=" + display.displayName()});
    ASSERT_EQ(drag.exitCode, 0) << drag.err;
    // Stop comes before the settings are read, as they are saved on the way out.
    EXPECT_EQ(Stop(*grombler), 0) << Log();

    const std::optional<StandaloneSettings> saved = ReadSettings(SettingsFile());
    ASSERT_TRUE(saved);
    // The saved state is opaque bytes, so a second instance loads it and its slider is read
    // instead. LoadState returns an empty string on success.
    PreampInstance probe(48000);
    ASSERT_EQ(probe.LoadState(saved->state.data(), saved->state.size()), "");
    // Any rise above the preset's 6 passes, so the check does not depend on how far a pixel turns
    // the knob.
    EXPECT_GT(probe.Effect().SliderValues[static_cast<std::size_t>(stages.slider)], 6.0)
        << "the drag did not reach the instance";
}

// xdotool's press and release reach the window together, so that both fall
// between two drawing passes, and each click follows the last one's flip at
// once, mostly before the pass that shows its release: the switch flips all
// the same, once a click.
TEST_F(StandaloneTest, ClicksWithoutAHoldEachFlipStandby) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed to click";
    XvfbServer display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb could not start, so the panel has no display";
    const auto grombler = StartGrombler({"--no-connect"}, "grombler.log", display.displayName());
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    const std::vector<std::string> environment{"DISPLAY=" + display.displayName()};
    // Below the bar (32 pixels), at the display's corner (no window manager).
    const std::string x = std::to_string(static_cast<int>((PanelSwitchArea.x1 + PanelSwitchArea.x2) / 2));
    const std::string y = std::to_string(32 + static_cast<int>((PanelSwitchArea.y1 + PanelSwitchArea.y2) / 2));
    ASSERT_EQ(runProgram({"/usr/bin/xdotool", "mousemove", "--sync", x, y}, environment).exitCode, 0);

    constexpr std::size_t standby = static_cast<std::size_t>(ParameterNamed("Standby").slider);
    // What the instance holds, as grombler saves it when asked (SIGUSR1).
    const auto saved = [&]() -> std::optional<double> {
        const std::size_t before = Occurrences(Log(), "settings saved in");
        grombler->signal(SIGUSR1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Occurrences(Log(), "settings saved in") == before) {
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::optional<StandaloneSettings> settings = ReadSettings(SettingsFile());
        PreampInstance probe(48000);
        if (!settings || probe.LoadState(settings->state.data(), settings->state.size()) != "") return std::nullopt;
        return probe.Effect().SliderValues[standby];
    };
    std::optional<double> value = saved();
    ASSERT_TRUE(value) << Log();
    int flips = 0;
    for (int click = 0; click < 8; ++click) {
        const ProgramResult clicked = runProgram({"/usr/bin/xdotool", "mousedown", "1", "mouseup", "1"}, environment);
        ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
        // The flip reaches the instance within a few passes of the panel;
        // a click that was lost never flips it.
        const double wanted = *value == 0 ? 1 : 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            value = saved();
            ASSERT_TRUE(value) << Log();
        } while (*value != wanted && std::chrono::steady_clock::now() < deadline);
        if (*value == wanted) ++flips;
    }
    EXPECT_EQ(flips, 8);
    EXPECT_EQ(Stop(*grombler), 0) << Log();
}

TEST_F(StandaloneTest, AClickOnTheCabinetStepsThroughTheRecentOnesAndNone) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed to click";
    XvfbServer display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb could not start, so the panel has no display";
    const std::string first = WriteCabinet().string();
    const std::string second = (scratch / "second.wav").string();
    std::filesystem::copy_file(first, second);
    StandaloneSettings earlier;
    earlier.recentImpulseResponses = {first};
    WriteSettings(SettingsFile(), earlier);

    const auto grombler = StartGrombler({"--no-connect", "--ir", second}, "grombler.log", display.displayName());
    ASSERT_TRUE(WaitUntilRunning()) << Log();
    // The cabinet's name: the strip's second line of figures, right of the
    // meters, below the bar (32 pixels) and the panel.
    const std::string x = std::to_string(PanelWidth - 100), y = std::to_string(32 + PanelHeight + 38);
    for (int click = 0; click < 2; ++click) {
        const ProgramResult clicked =
            runProgram({"/usr/bin/xdotool", "mousemove", "--sync", x, y, "click", "1", "sleep", "0.5"},
                       {"DISPLAY=" + display.displayName()});
        ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
    }
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    const std::string log = Log();
    const std::size_t steppedOn = log.find("grombler: cabinet " + first);
    EXPECT_NE(steppedOn, std::string::npos) << log;
    EXPECT_NE(log.find("grombler: cabinet off", steppedOn), std::string::npos) << log;
    const std::optional<StandaloneSettings> saved = ReadSettings(SettingsFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->impulseResponse, "");
    EXPECT_EQ(saved->recentImpulseResponses, (std::vector<std::string>{second, first}));
}

}  // namespace
