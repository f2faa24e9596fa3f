// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 frame on private Xvfb servers (the usual 24-bit visual, and a
// 16-bit one whose pixels need converting): a child window in a parent
// window of the test's own, painted on idle, taking mouse events sent to it,
// and gone when the frame goes. Skipped when no X server can be started.
#include "XvfbServer.h"
#include "kit_TestView.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

// Before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test runs once per screen depth and uses two X connections: the fixture's own, which makes
// the parent window, sends events and reads pixels, and the one the frame opens. A test gives the
// parent to a frame holding one view, then alternates idling the frame with syncing its own
// connection until the wanted pixel or number of logged events appears. The servers are shared
// across tests through a static map keyed by depth, while the display and the parent belong to one
// test. The ViewLog has to outlive the frame, because the view still marks its destruction there
// during forget().
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};

// The parameter is the colour depth of the server's screen.
class KitX11Frame : public ::testing::TestWithParam<int> {
protected:
    // Runs after the last test of the suite, so the servers end here and not during static
    // destruction after main.
    static void TearDownTestSuite() { servers.clear(); }

    void SetUp() override {
        auto& server = servers[GetParam()];
        // The entry is filled even when the server fails to start, so later tests of that depth
        // skip at once instead of trying again.
        if (!server) server = std::make_unique<XvfbServer>(GetParam());
        if (!server->ok()) GTEST_SKIP() << "no X server could be started (Xvfb)";
        // The frame opens its own connection to the default display.
        setenv("DISPLAY", server->displayName().c_str(), 1);
        display = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(display, nullptr);
        // Without this check a server running at another depth would let the 16-bit run pass
        // without converting any pixels.
        ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), GetParam());
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
        XMapWindow(display, parent);
        // Requests on different connections have no order between them, so the server must have
        // made the parent before the frame names it on its own connection.
        XSync(display, False);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no display was opened.
        if (!display) return;
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }

    // The caller must end the frame with forget(), which destroys the view as well.
    CFrame* openFrame(ViewLog& log, CColor color) {
        auto* frame = new CFrame(CRect(0, 0, 200, 100), parentHandle(), nullptr);
        frame->addView(new TestView(CRect(0, 0, 200, 100), color, log));
        return frame;
    }
    // An X window is an integer id, not an address; the pointer merely carries its bits.
    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)); }

    std::vector<Window> children() {
        XSync(display, False);
        Window root = 0, parentOut = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &parentOut, &list, &count);
        // With no children Xlib leaves the list null and the count 0, which gives an empty vector.
        std::vector<Window> result(list, list + count);
        if (list) XFree(list);
        return result;
    }

    CColor windowPixel(Window window, int x, int y) {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return CColor{};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        const Visual* visual = DefaultVisual(display, DefaultScreen(display));
        // Scales the mask's bits to 0..255: with mask 0xF800 the shift is 11 and the largest value
        // 31, so a full channel gives 31 * 255 / 31 = 255 and pure colours compare exactly at
        // either depth. The mask needs at least one set bit, or the loop finds no end.
        auto channel = [pixel](unsigned long mask) {
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            return std::uint8_t(((pixel & mask) >> shift) * 255 / (mask >> shift));
        };
        return CColor{channel(visual->red_mask), channel(visual->green_mask), channel(visual->blue_mask), 255};
    }

    // Idles the frame until the condition holds; the server works in its
    // own process, so results arrive after an unknown number of rounds.
    bool idleUntil(CFrame& frame, const std::function<bool()>& condition) {
        // A thousand rounds with a millisecond's sleep each give the frame at least a second
        // before this reports failure. The caller decides whether that ends the test.
        for (int round = 0; round < 1000; ++round) {
            frame.idle();
            XSync(display, False);
            if (condition()) return true;
            usleep(1000);
        }
        return false;
    }

    // With propagation off, the event reaches only clients that selected this mask on this very
    // window, so the frame must have asked for it. Events sent here arrive in the order of the
    // calls, as they share one connection.
    void send(Window window, XEvent event, long mask) {
        XSendEvent(display, window, False, mask, &event);
        XFlush(display);
    }

    static std::map<int, std::unique_ptr<XvfbServer>> servers;
    Display* display = nullptr;
    Window parent = 0;
};

std::map<int, std::unique_ptr<XvfbServer>> KitX11Frame::servers;

TEST_P(KitX11Frame, OpensPaintsClosesAndOpensAgain) {
    for (int round = 0; round < 2; ++round) {
        ViewLog log;
        CFrame* frame = openFrame(log, kRed);
        ASSERT_TRUE(frame->isOpen());
        const std::vector<Window> windows = children();
        ASSERT_EQ(windows.size(), 1u);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, windows[0], &attributes);
        EXPECT_EQ(attributes.width, 200);
        EXPECT_EQ(attributes.height, 100);
        EXPECT_TRUE(idleUntil(*frame, [&] { return windowPixel(windows[0], 150, 80) == kRed; }));
        frame->forget();
        EXPECT_TRUE(log.destroyed);
        // The parent is still there, so an empty list means the frame removed its own window.
        EXPECT_TRUE(children().empty());
    }
}

TEST_P(KitX11Frame, ExposedAreaIsRepainted) {
    ViewLog log;
    CFrame* frame = openFrame(log, kRed);
    const Window child = children().at(0);
    ASSERT_TRUE(idleUntil(*frame, [&] { return windowPixel(child, 10, 10) == kRed; }));
    // Paint over the window behind the frame's back; the server then tells
    // the frame to repaint that area.
    GC gc = XCreateGC(display, child, 0, nullptr);
    // The mask itself is the pixel with green full and the other channels zero, whatever the
    // depth.
    XSetForeground(display, gc, DefaultVisual(display, DefaultScreen(display))->green_mask);
    XFillRectangle(display, child, gc, 0, 0, 200, 100);
    XFreeGC(display, gc);
    ASSERT_EQ(windowPixel(child, 10, 10), kGreen);
    // Filling the rectangle caused no expose event; clearing with the last argument True does, for
    // these 50 by 50 pixels. The point (100, 80) lies outside them and must stay green.
    XClearArea(display, child, 0, 0, 50, 50, True);
    EXPECT_TRUE(idleUntil(*frame, [&] { return windowPixel(child, 10, 10) == kRed; }));
    EXPECT_EQ(windowPixel(child, 100, 80), kGreen) << "only the exposed area is repainted";
    frame->forget();
}

// Also used with MotionNotify: the button and motion structures have the same layout up to and
// including the state, so position and modifiers land in the right fields.
XEvent buttonEvent(int type, Window window, int x, int y, unsigned int button, unsigned int state) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.window = window;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = button;
    event.xbutton.state = state;
    event.xbutton.same_screen = True;
    return event;
}

TEST_P(KitX11Frame, MouseEventsArriveWithKitButtonFlags) {
    struct Case {
        unsigned int button;
        unsigned int modifiers;
        std::int32_t flags;
    };
    const std::vector<Case> cases{{Button1, 0, kLButton},
                                  {Button1, ShiftMask, kLButton | kShift},
                                  {Button3, ControlMask, kRButton | kControl},
                                  {Button2, Mod1Mask, kMButton | kAlt},
                                  {Button1, ShiftMask | ControlMask | Mod1Mask, kLButton | kShift | kControl | kAlt}};
    ViewLog log;
    CFrame* frame = openFrame(log, kRed);
    const Window child = children().at(0);
    for (const Case& c : cases) {
        log.events.clear();
        send(child, buttonEvent(ButtonPress, child, 30, 40, c.button, c.modifiers), ButtonPressMask);
        XEvent motion{};
        motion.xmotion.type = MotionNotify;
        motion.xmotion.window = child;
        motion.xmotion.x = 35;
        motion.xmotion.y = 45;
        // The motion claims the left button in every case, whichever one was pressed. After a
        // right press with Control, the view therefore sees kLButton | kControl for the move.
        motion.xmotion.state = c.modifiers | Button1Mask;
        send(child, motion, PointerMotionMask);
        send(child, buttonEvent(ButtonRelease, child, 36, 46, c.button, c.modifiers), ButtonReleaseMask);
        ASSERT_TRUE(idleUntil(*frame, [&] { return log.events.size() >= 3; }));
        const std::int32_t modifiers = c.flags & (kShift | kControl | kAlt);
        const std::vector<ViewEvent> expected{{"down", CPoint(30, 40), c.flags},
                                              {"moved", CPoint(35, 45), kLButton | modifiers},
                                              {"up", CPoint(36, 46), c.flags}};
        EXPECT_EQ(log.events, expected) << "button " << c.button;
    }
    frame->forget();
}

// Buttons 4 and 5 are the wheel, one notch a press (their releases say
// nothing); 6 and 7, a sideways wheel, reach no view.
TEST_P(KitX11Frame, WheelButtonsArriveAsNotches) {
    ViewLog log;
    CFrame* frame = openFrame(log, kRed);
    const Window child = children().at(0);
    for (const unsigned int button : {6u, 7u, 4u, 5u}) {
        send(child, buttonEvent(ButtonPress, child, 30, 40, button, ShiftMask), ButtonPressMask);
        send(child, buttonEvent(ButtonRelease, child, 30, 40, button, ShiftMask), ButtonReleaseMask);
    }
    // An ordinary press closes the sequence: events are handled in order, so once it is logged,
    // the sideways buttons and the releases before it have had their chance to show up.
    send(child, buttonEvent(ButtonPress, child, 31, 41, Button1, 0), ButtonPressMask);
    ASSERT_TRUE(idleUntil(*frame, [&] { return log.events.size() >= 3; }));
    const std::vector<ViewEvent> expected{
        {"wheel", CPoint(30, 40), kShift}, {"wheel", CPoint(30, 40), kShift}, {"down", CPoint(31, 41), kLButton}};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(log.wheelNotches, (std::vector<float>{1.0f, -1.0f}));
    frame->forget();
}

XEvent timedPress(Window window, int x, int y, Time time) {
    XEvent event = buttonEvent(ButtonPress, window, x, y, Button1, 0);
    event.xbutton.time = time;
    return event;
}

// Two presses of the left button close in time and place make a double
// click; a third starts again, and events without a time never make one.
TEST_P(KitX11Frame, DoubleClicksAreCountedFromPressTimes) {
    struct Press {
        int x;
        Time time;
        bool doubleClick;
    };
    // Press by press: 1300 is 300 ms and one pixel after the first, a double click; 1400 is close
    // too, but the pair is already used up; 2000 comes 600 ms later, too late; 2100 is in time but
    // nine pixels away; the last two share a place but carry no time.
    const std::vector<Press> presses{{30, 1000, false}, {31, 1300, true}, {31, 1400, false}, {31, 2000, false},
                                     {40, 2100, false}, {40, 0, false},   {40, 0, false}};
    ViewLog log;
    CFrame* frame = openFrame(log, kRed);
    const Window child = children().at(0);
    for (const Press& press : presses) {
        send(child, timedPress(child, press.x, 40, press.time), ButtonPressMask);
        XEvent release = buttonEvent(ButtonRelease, child, press.x, 40, Button1, Button1Mask);
        release.xbutton.time = press.time;
        send(child, release, ButtonReleaseMask);
    }
    // Each press logs a down and an up, so seven presses give 14 events and press i has its down
    // at index 2 * i.
    ASSERT_TRUE(idleUntil(*frame, [&] { return log.events.size() >= 2 * presses.size(); }));
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const ViewEvent& down = log.events.at(2 * i);
        ASSERT_EQ(down.kind, "down") << i;
        EXPECT_EQ((down.buttons & kDoubleClick) != 0, presses[i].doubleClick) << "press " << i;
    }
    frame->forget();
}

// x = 250 is outside the 200 pixel wide window, which tells this position apart from those of
// earlier events.
XEvent leaveEvent(Window window, int mode, unsigned int state) {
    XEvent event{};
    event.xcrossing.type = LeaveNotify;
    event.xcrossing.window = window;
    event.xcrossing.x = 250;
    event.xcrossing.y = 50;
    event.xcrossing.mode = mode;
    event.xcrossing.state = state;
    return event;
}

// Leaving the window tells the view; a grab that begins or ends while a press
// is held takes the press's release away, so the press ends there, once.
TEST_P(KitX11Frame, LeavingTheWindowAndLosingTheGrab) {
    ViewLog log;
    CFrame* frame = openFrame(log, kRed);
    const Window child = children().at(0);
    send(child, buttonEvent(MotionNotify, child, 30, 40, 0, 0), PointerMotionMask);
    send(child, leaveEvent(child, NotifyNormal, 0), LeaveWindowMask);
    send(child, buttonEvent(ButtonPress, child, 30, 40, Button1, 0), ButtonPressMask);
    send(child, leaveEvent(child, NotifyUngrab, Button1Mask), LeaveWindowMask);
    send(child, leaveEvent(child, NotifyUngrab, Button1Mask), LeaveWindowMask);
    // This move shows that the second ungrab logged nothing: the six events are one each for the
    // first move, the plain leave and the press, two for the first ungrab, and one for this move.
    send(child, buttonEvent(MotionNotify, child, 35, 45, 0, 0), PointerMotionMask);
    ASSERT_TRUE(idleUntil(*frame, [&] { return log.events.size() >= 6; }));
    // The second leave finds the pointer gone already and the press over.
    const std::vector<ViewEvent> expected{{"moved", CPoint(30, 40), 0},       {"exited", CPoint(30, 40), 0},
                                          {"down", CPoint(30, 40), kLButton}, {"up", CPoint(250, 50), kLButton},
                                          {"exited", CPoint(250, 50), 0},     {"moved", CPoint(35, 45), 0}};
    EXPECT_EQ(log.events, expected);
    frame->forget();
}

TEST_P(KitX11Frame, ParentThatIsNoWindowGivesNoFrameWindow) {
    ViewLog log;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(0x7ffffff0), nullptr);
    EXPECT_FALSE(frame->isOpen());
    // A frame that failed to open must still take idle() and forget().
    frame->idle();
    frame->forget();
}

TEST_P(KitX11Frame, HostDestroyingItsWindowFirstIsSurvived) {
    ViewLog log;
    CFrame* frame = openFrame(log, kRed);
    frame->idle();
    // Destroying a window destroys its children, so the frame's window goes too while the frame
    // object lives on.
    XDestroyWindow(display, parent);
    XSync(display, False);
    // A fresh parent serves the second half of this test and gives TearDown a valid window to
    // destroy.
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    frame->invalid();
    frame->idle();
    frame->mouseDown(CPoint(5, 5), kLButton);
    frame->forget();
    EXPECT_TRUE(log.destroyed);

    // Errors on other connections still reach their own handler.
    static int othersSeen;
    // The static keeps its value between the runs for the two depths. It is static so that the
    // lambda needs no capture and converts to a plain function pointer.
    othersSeen = 0;
    // Installed before the frame opens, so whatever the frame does about errors happens on top of
    // this handler.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return ++othersSeen, 0; });
    CFrame* another = openFrame(log, kRed);
    XDestroyWindow(display, 0x7ffffff0);
    // Errors arrive asynchronously; the sync brings this one in while the frame is still open.
    XSync(display, False);
    another->forget();
    XSetErrorHandler(previous);
    EXPECT_EQ(othersSeen, 1);
}

TEST_P(KitX11Frame, ManyOpenAndCloseCyclesLeaveNothingBehind) {
    for (int cycle = 0; cycle < 100; ++cycle) {
        ViewLog log;
        CFrame* frame = openFrame(log, cycle % 2 ? kRed : kGreen);
        ASSERT_TRUE(frame->isOpen()) << "cycle " << cycle;
        frame->idle();
        frame->forget();
        ASSERT_TRUE(log.destroyed);
    }
    EXPECT_TRUE(children().empty());
}

// The generated names end in Depth24 and Depth16; each must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Kit, KitX11Frame, ::testing::Values(24, 16),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

}  // namespace
