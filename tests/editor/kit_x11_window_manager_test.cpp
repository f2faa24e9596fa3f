// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's windows under a window manager (openbox on a private Xvfb): the
// size hints follow the window's size, so that a top-level window the
// program resizes (a new panel size picked in its menu) takes the new size
// instead of being held to the old one, and an embedded window tells a host
// that reads the hints (suil, for jalv) its size, also when it shrinks; in a
// GTK 3 host under GDK_SCALE, in the host's pixels.
#include "ChildProcess.h"
#include "ScratchDirectory.h"
#include "XvfbServer.h"
#include "kit_TestView.h"
#include "platform/kit/CFrame.h"

// Before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr CColor kGrey{120, 120, 120, 255};
constexpr const char* kOpenbox = "/usr/bin/openbox";

class KitX11WindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << "no X server could be started (Xvfb)";
        setenv("DISPLAY", server.displayName().c_str(), 1);
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
        if (!std::filesystem::exists(kOpenbox)) GTEST_SKIP() << "no openbox at " << kOpenbox;
        // Its log and session files go to the scratch folder, not the user's.
        windowManager = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{kOpenbox, "--sm-disable"}, -1, -1,
            std::vector<std::string>{"DISPLAY=" + server.displayName(),
                                     "XDG_CACHE_HOME=" + (scratch / "cache").string(),
                                     "XDG_CONFIG_HOME=" + (scratch / "config").string()});
        if (!waitFor([this] { return windowManagerRuns(); }))
            GTEST_SKIP() << "openbox did not start on the private server";
        // Managing windows starts a moment after it announces itself: ready
        // once it frames a window of ours.
        // (A window mapped before then may never be.)
        bool managing = false;
        for (int attempt = 0; attempt < 25 && !managing; ++attempt) {
            const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(display, probe);
            for (int wait = 0; wait < 20 && !managing; ++wait) {
                XSync(display, False);
                managing = parentOf(probe) != DefaultRootWindow(display);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            XDestroyWindow(display, probe);
        }
        if (!managing) GTEST_SKIP() << "openbox framed no window on the private server";
    }
    void TearDown() override {
        if (frame) frame->forget();
        windowManager.reset();
        if (display) XCloseDisplay(display);
    }

    bool windowManagerRuns() {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data) XFree(data);
        return found;
    }
    // Idles the frame (when there is one) until the condition holds or five seconds pass.
    bool waitFor(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (frame) frame->idle();
            XSync(display, False);
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    Window window() const { return static_cast<Window>(frame->getNativeWindow()); }
    bool hasSize(int width, int height) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        return XGetGeometry(display, window(), &root, &x, &y, &w, &h, &border, &depth) &&
               static_cast<int>(w) == width && static_cast<int>(h) == height;
    }
    XSizeHints hints() {
        XSizeHints read{};
        long supplied = 0;
        XGetWMNormalHints(display, window(), &read, &supplied);
        return read;
    }
    Window parentOf(Window child) {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        const bool ok = XQueryTree(display, child, &root, &up, &children, &count);
        if (children) XFree(children);
        return ok ? up : 0;
    }
    bool reparented() { return parentOf(window()) != DefaultRootWindow(display); }
    void expectHintsOf(int width, int height) {
        const XSizeHints read = hints();
        EXPECT_EQ(read.flags & (PMinSize | PMaxSize | PBaseSize), PMinSize | PMaxSize | PBaseSize);
        EXPECT_EQ(read.min_width, width);
        EXPECT_EQ(read.max_width, width);
        EXPECT_EQ(read.base_width, width);
        EXPECT_EQ(read.min_height, height);
        EXPECT_EQ(read.max_height, height);
        EXPECT_EQ(read.base_height, height);
    }

    ScratchDirectory scratch;
    XvfbServer server;
    Display* display = nullptr;
    std::unique_ptr<BackgroundProcess> windowManager;
    CFrame* frame = nullptr;
    ViewLog log;
};

TEST_F(KitX11WindowManager, ATopLevelWindowTakesEveryNewSizeItsHintsAllow) {
    frame = new CFrame(CRect(0, 0, 200, 100), CFrame::TopLevel{"sizes"}, 1.0);
    ASSERT_TRUE(frame->isOpen());
    frame->addView(new TestView(CRect(0, 0, 200, 100), kGrey, log));
    ASSERT_TRUE(waitFor([this] { return reparented(); })) << "openbox never framed the window";
    expectHintsOf(200, 100);
    for (const double scale : {2.0, 1.5, 1.0}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(frame->setScale(scale));
        const int width = static_cast<int>(200 * scale), height = static_cast<int>(100 * scale);
        EXPECT_TRUE(waitFor([&] { return hasSize(width, height); })) << "the window manager kept another size";
        expectHintsOf(width, height);
    }
}

TEST_F(KitX11WindowManager, AnEmbeddedWindowsHintsGiveItsSizeAsItShrinks) {
    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    frame =
        new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)), nullptr, 3.0);
    ASSERT_TRUE(frame->isOpen());
    expectHintsOf(600, 300);
    ASSERT_TRUE(frame->setScale(1.0));
    EXPECT_TRUE(waitFor([&] { return hasSize(200, 100); }));
    expectHintsOf(200, 100);
    frame->forget();
    frame = nullptr;
    XDestroyWindow(display, parent);
}

// A GTK 3 host under GDK_SCALE counts the hints in its own pixels, and
// sizes the embedded window to its count of pixels (suil's wrapper does):
// the hints are the device size over GDK_SCALE (rounded up), and the window
// takes its own size back.
TEST_F(KitX11WindowManager, InAGtk3HostUnderGdkScaleTheHintsAreTheHostsPixels) {
    // Loaded as a GTK 3 host has it; nothing of it is called.
    if (dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_LOCAL) == nullptr) GTEST_SKIP() << "GTK 3 is not installed";
    setenv("GDK_SCALE", "2", 1);
    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    frame =
        new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)), nullptr, 2.0);
    ASSERT_TRUE(frame->isOpen());
    expectHintsOf(200, 100);
    XResizeWindow(display, window(), 200, 100);
    EXPECT_TRUE(waitFor([&] { return hasSize(400, 200); })) << "the window kept the host's count of pixels";
    struct Step {
        double scale;
        int width, height;  // hints
    };
    for (const Step step : {Step{3.0, 300, 150}, Step{1.25, 125, 63}}) {
        SCOPED_TRACE(step.scale);
        ASSERT_TRUE(frame->setScale(step.scale));
        EXPECT_TRUE(waitFor([&] { return hasSize(frame->getDeviceWidth(), frame->getDeviceHeight()); }));
        expectHintsOf(step.width, step.height);
    }
    unsetenv("GDK_SCALE");
    frame->forget();
    frame = nullptr;
    XDestroyWindow(display, parent);
}

}  // namespace
