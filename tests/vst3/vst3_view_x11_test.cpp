// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a Linux host embeds it: a fixed-size child of the host's
// window, driven only by the host's run loop (the panel's X connection and a
// timer registered there, unregistered when removed), showing the host's
// values without echoing them, a knob drag reaching the host as
// beginEdit, performEdit and endEdit, and an impulse response loaded from the
// menu reaching the instance. Runs against a private X server.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Before Xlib, whose None macro would rename the parameter table's enumerators.
#include "ViewGesture.h"
#include "Vst3Host.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <memory>

#include "FakeDialogProgram.h"
#include "ScratchDirectory.h"
#include "TestAudio.h"
#include "X11PointerEvent.h"
#include "XvfbServer.h"

namespace {

using namespace vst3host;

class Vst3ViewInX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << "no Xvfb to run the editor against";
        setenv("DISPLAY", server.displayName().c_str(), 1);
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        ASSERT_TRUE(plugin.initialized);
        ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
        view = plugin.controller->createView("editor");
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (view != nullptr) {
            view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        if (display != nullptr) XCloseDisplay(display);
    }

    void attach() {
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), "X11EmbedWindowID"), kResultOk);
    }

    // The host's loop: the panel's descriptor when it is readable, and the
    // timers, until the condition holds (or two seconds pass).
    bool runLoopUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 200; ++i) {
            for (const auto& [handlerObject, fd] : frame.loop.handlers) handlerObject->onFDIsSet(fd);
            frame.loop.fireTimers();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    void runLoopFor(int milliseconds) {
        runLoopUntil([start = std::chrono::steady_clock::now(), milliseconds] {
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(milliseconds);
        });
    }

    // The panel's window: the one child of the host's.
    Window panel() const {
        Window root = 0, up = 0, found = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, parent, &root, &up, &children, &count) && count == 1) found = children[0];
        if (children != nullptr) XFree(children);
        return found;
    }

    void send(int type, int x, int y, unsigned int state) { SendPointerEvent(display, panel(), type, x, y, state); }

    XvfbServer server;
    Display* display = nullptr;
    Window parent = 0;
    // The host's objects outlive the instance that holds them.
    RecordingHandler handler;
    RunLoopFrame frame;
    Module module{GROMBLER_VST3_MODULE};
    Instance plugin{module.factory};
    IPlugView* view = nullptr;
};

TEST_F(Vst3ViewInX11, IsAFixedSizeChildOfTheHostsWindow) {
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultFalse);
    EXPECT_EQ(plugin.controller->createView("other"), nullptr);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, 704);
    EXPECT_EQ(size.bottom - size.top, 32 + 272) << "the bar and the panel";
    EXPECT_EQ(view->canResize(), kResultFalse);
    EXPECT_NE(view->attached(reinterpret_cast<void*>(parent), "HWND"), kResultOk);

    attach();
    ASSERT_NE(panel(), 0u);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, panel(), &attributes));
    EXPECT_EQ(attributes.width, 704);
    EXPECT_EQ(attributes.height, 304);
    // Driven by the host's loop alone, and let go of when removed.
    EXPECT_EQ(frame.loop.handlers.size(), 1u);
    EXPECT_EQ(frame.loop.timers.size(), 1u);
    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(frame.loop.handlers.empty());
    EXPECT_TRUE(frame.loop.timers.empty());
    EXPECT_EQ(panel(), 0u);
}

// A host that attaches twice without removing in between gets one timer and
// one descriptor watch, and every run-loop reference taken is given back.
TEST_F(Vst3ViewInX11, AttachingAgainDrivesThePanelOnceAndLeaksNoRunLoop) {
    attach();
    const int references = frame.loop.references;
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), "X11EmbedWindowID"), kResultOk);
    EXPECT_EQ(frame.loop.timers.size(), 1u);
    EXPECT_EQ(frame.loop.handlers.size(), 1u);
    EXPECT_EQ(frame.loop.references, references);
    EXPECT_NE(panel(), 0u) << "one panel window in the host's";
    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(frame.loop.timers.empty());
    EXPECT_TRUE(frame.loop.handlers.empty());
    EXPECT_EQ(frame.loop.references, 1);
}

TEST_F(Vst3ViewInX11, HostValuesAreShownNotEchoed) {
    attach();
    ASSERT_EQ(plugin.controller->setParamNormalized(2, 0.25), kResultOk);
    ASSERT_EQ(plugin.controller->setParamNormalized(9, 0.0), kResultOk);
    runLoopFor(200);
    EXPECT_TRUE(handler.edits.empty());
}

TEST_F(Vst3ViewInX11, KnobDragReachesTheHostAsBeginPerformEnd) {
    attach();
    runLoopFor(100);
    // The panel starts from the value the host shows: a drag down from the
    // middle stays below it.
    ASSERT_EQ(plugin.controller->setParamNormalized(2, 0.5), kResultOk);
    // Many ticks of the panel's timer, even on a busy machine.
    runLoopFor(500);
    // The Gain knob's centre; dragging down lowers it.
    send(ButtonPress, 248, 200, 0);
    runLoopFor(100);
    send(MotionNotify, 248, 250, Button1Mask);
    ASSERT_TRUE(runLoopUntil([&] { return handler.edits.size() >= 2; }));
    send(ButtonRelease, 248, 250, Button1Mask);
    ASSERT_TRUE(runLoopUntil([&] { return !handler.edits.empty() && handler.edits.back() == "end 2"; }));

    ExpectOneDragGesture(handler, *plugin.controller, 2);
    EXPECT_LT(handler.lastValue, 0.5);
}

}  // namespace

namespace {

// The host's content scale: the view asks the frame for the scaled size,
// answers it from then on, and its window takes it.
TEST_F(Vst3ViewInX11, TakesTheHostsContentScale) {
    void* object = nullptr;
    ASSERT_EQ(view->queryInterface(iid::IPlugViewContentScaleSupport.data(), &object), kResultOk);
    auto* scaling = static_cast<IPlugViewContentScaleSupport*>(object);
    EXPECT_EQ(scaling->setContentScaleFactor(0.0f), kInvalidArgument);
    attach();
    ASSERT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
    ASSERT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(frame.resizes[0].right - frame.resizes[0].left, 1408);
    EXPECT_EQ(frame.resizes[0].bottom - frame.resizes[0].top, 608);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, 1408);
    runLoopFor(100);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, panel(), &attributes));
    EXPECT_EQ(attributes.width, 1408);
    EXPECT_EQ(attributes.height, 608);
    scaling->release();
}

}  // namespace

namespace {

// "Load impulse response…" on the panel's menu, with a stand-in dialog first
// on PATH: once the instance has taken the file (a refused one sets
// nothing), the host hears Cabinet and Cabinet Type set, each a whole gesture.
TEST_F(Vst3ViewInX11, AnImpulseResponseFromTheMenuReachesTheInstance) {
    ScratchDirectory scratch;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
    auto dialog = std::make_unique<FakeDialogProgram>(scratch / "bin");
    const std::filesystem::path response = scratch / "room.wav";
    Audio audio{1, 44100, std::vector<float>(441, 0.0f)};
    for (std::size_t n = 0; n < audio.samples.size(); ++n) audio.samples[n] = 0.5f / static_cast<float>(n + 1);
    writeAudio(response, audio, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    dialog->Install("echo '" + response.string() + "'");

    attach();
    runLoopFor(100);
    // A right click away from the controls opens the menu at the pointer,
    // moved up to fit: three columns, the Cabinet section's "Load impulse
    // response…" the eighth row of the third (below its title, On and the
    // five factory cabinets).
    SendPointerEvent(display, panel(), ButtonPress, 50, 82, 0, Button3);
    SendPointerEvent(display, panel(), ButtonRelease, 50, 82, Button3Mask, Button3);
    runLoopFor(100);
    const int menuTop = 32 + 272 - (13 * 20 + 8);
    send(ButtonPress, 50 + 2 * 180 + 90, menuTop + 4 + 7 * 20 + 10, 0);
    send(ButtonRelease, 50 + 2 * 180 + 90, menuTop + 4 + 7 * 20 + 10, Button1Mask);
    const std::string typeEnd = "end 11";  // Cabinet Type
    EXPECT_TRUE(runLoopUntil(
        [&] { return std::find(handler.edits.begin(), handler.edits.end(), typeEnd) != handler.edits.end(); }));
    const std::vector<std::string> expected{"begin 10", "perform 10", "end 10", "begin 11", "perform 11", "end 11"};
    EXPECT_EQ(handler.edits, expected);
    dialog.reset();
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
