// The panel with its bar in a host's window on a private X server, at 100,
// 150 and 200 %: the bar's Next button and its keys (Tab to a control,
// Return to use it) reach the host as gestures, and a press and release that
// arrive together, within one idle period, still flip STANDBY.
// Before Xlib, whose None macro would rename the parameter table's enumerators.
#include "effect/FactoryPresets.h"
#include "effect/PanelLayout.h"
#include "panel/PreampPanel.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "X11PointerEvent.h"
#include "XvfbServer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t StandbyId = 4;

struct RecordingListener final : PanelListener {
    void PanelBeginEdit(std::uint32_t id) override { heard.push_back("begin " + std::to_string(id)); }
    void PanelEdit(std::uint32_t id, double) override { heard.push_back("edit " + std::to_string(id)); }
    void PanelEndEdit(std::uint32_t id) override { heard.push_back("end " + std::to_string(id)); }
    bool PanelResize(std::int32_t, std::int32_t) override { return true; }
    std::vector<std::string> heard;
};

class PanelBarInX11 : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << "no X server could be started (Xvfb missing)";
        setenv("DISPLAY", server.displayName().c_str(), 1);
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1500, 700, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        panel.Window().SetScaleSettingFile({});
        panel.Window().SetSystemScaleEnabled(false);
        panel.Window().SetHostScale(GetParam());
        ASSERT_TRUE(panel.Window().OpenIn(reinterpret_cast<void*>(parent)));
        window = static_cast<Window>(panel.Window().NativeWindow());
        ASSERT_NE(window, 0u);
        IdleFor(100);
    }
    void TearDown() override {
        panel.Window().Close();
        if (display) XCloseDisplay(display);
    }

    // The host's idle, every 20 ms, until the condition holds or two seconds pass.
    bool IdleUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 100; ++i) {
            panel.Window().Idle();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return condition();
    }
    void IdleFor(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        IdleUntil([end] { return std::chrono::steady_clock::now() > end; });
    }

    // A click at a point of the editor (panel pixels, the bar included), the
    // press and the release sent together.
    void Click(double x, double y) {
        const int dx = static_cast<int>(x * GetParam()), dy = static_cast<int>(y * GetParam());
        SendPointerEvent(display, window, ButtonPress, dx, dy, 0);
        SendPointerEvent(display, window, ButtonRelease, dx, dy, Button1Mask);
    }
    void Key(KeySym symbol) {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = XKeysymToKeycode(display, symbol);
        event.xkey.same_screen = True;
        XSendEvent(display, window, False, KeyPressMask, &event);
        event.xkey.type = KeyRelease;
        XSendEvent(display, window, False, KeyReleaseMask, &event);
        XFlush(display);
    }
    bool ShowsPreset(const FactoryPreset& preset) {
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            if (!SettingShows(PreampParameters[p], panel.Parameter(PreampParameters[p].id), preset.values[p]))
                return false;
        return true;
    }

    XvfbServer server;
    Display* display = nullptr;
    Window parent = 0;
    Window window = 0;
    RecordingListener listener;
    PreampPanel panel{listener};
};

TEST_P(PanelBarInX11, NextByMouseAndByKeysLoadsThePresetsAsGestures) {
    EXPECT_EQ(panel.Window().DeviceHeight(), static_cast<int>(std::lround((32 + PanelHeight) * GetParam())));
    Click(46, 16);  // Next
    ASSERT_TRUE(IdleUntil([&] { return ShowsPreset(FactoryPresetBank()[0]); }));
    EXPECT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.front().rfind("begin ", 0), 0u);
    EXPECT_EQ(listener.heard.back().rfind("end ", 0), 0u);

    // Tab to Previous, Tab to Next, Return.
    Key(XK_Tab);
    Key(XK_Tab);
    Key(XK_Return);
    EXPECT_TRUE(IdleUntil([&] { return ShowsPreset(FactoryPresetBank()[1]); }));
}

TEST_P(PanelBarInX11, APressAndReleaseWithinOneIdleFlipStandby) {
    ASSERT_EQ(panel.Parameter(StandbyId), 1);
    for (const double expected : {0.0, 1.0}) {
        Click(626, 32 + 194);
        EXPECT_TRUE(IdleUntil([&] { return panel.Parameter(StandbyId) == expected; })) << expected;
        IdleFor(60);
    }
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin 4", "edit 4", "end 4", "begin 4", "edit 4", "end 4"}));
}

INSTANTIATE_TEST_SUITE_P(Scale, PanelBarInX11, ::testing::Values(1.0, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(static_cast<int>(info.param * 100));
                         });

}  // namespace
