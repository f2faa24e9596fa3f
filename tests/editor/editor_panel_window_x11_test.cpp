// SPDX-License-Identifier: GPL-3.0-or-later
// The format-neutral panel window on X11: a top-level window of its own with
// the title and room asked for, a close box that becomes a request the owner
// answers, and an event descriptor that a host's loop can wait on.
#include "XvfbServer.h"
#include "editor/PanelWindow.h"
#include "editor_TestInstance.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdlib>
#include <string>

namespace {

class PanelWindowInX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << "no X server could be started (Xvfb missing)";
        setenv("DISPLAY", server.displayName().c_str(), 1);
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        window.Close();
        if (display) XCloseDisplay(display);
    }

    XvfbServer server;
    Display* display = nullptr;
    TestInstance instance;
    PanelWindow window{instance.adapter, 704, 272};
};

TEST_F(PanelWindowInX11, TopLevelHasTheTitleTheSizeAndAnswersTheCloseBox) {
    ASSERT_TRUE(window.OpenTopLevel("Grombler", 40));
    const auto id = static_cast<Window>(window.NativeWindow());
    ASSERT_NE(id, 0u);
    window.Idle();

    char* name = nullptr;
    ASSERT_TRUE(XFetchName(display, id, &name));
    EXPECT_EQ(std::string(name), "Grombler");
    XFree(name);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, id, &attributes));
    EXPECT_EQ(attributes.width, 704);
    EXPECT_EQ(attributes.height, 272 + 40);

    // The window manager's close message: a request, the window stays.
    EXPECT_FALSE(window.CloseRequested());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, id, False, NoEventMask, &event);
    XFlush(display);

    // The descriptor becomes readable with the event waiting.
    const int descriptor = window.EventDescriptor();
    ASSERT_GE(descriptor, 0);
    pollfd waiting{descriptor, POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 2000), 1);
    window.Idle();
    EXPECT_TRUE(window.CloseRequested());
    EXPECT_TRUE(window.IsOpen());
    window.Close();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.EventDescriptor(), -1);
}

TEST_F(PanelWindowInX11, OffscreenHasNoDescriptorAndOpensAgainInAWindow) {
    ASSERT_TRUE(window.OpenIn(nullptr));
    EXPECT_EQ(window.NativeWindow(), 0u);
    EXPECT_EQ(window.EventDescriptor(), -1);
    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
    XSync(display, False);
    ASSERT_TRUE(window.OpenIn(reinterpret_cast<void*>(parent)));
    EXPECT_NE(window.NativeWindow(), 0u);
    EXPECT_GE(window.EventDescriptor(), 0);
    EXPECT_FALSE(window.CloseRequested());
    window.Close();
    XDestroyWindow(display, parent);
}

}  // namespace
