// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows frame: a child window in a parent window of the test's own,
// painted on idle, translating the mouse messages it receives into the kit's
// button flags, and gone (with its window class) when the frame goes.
#include "kit_TestView.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

constexpr CColor kRed{255, 0, 0, 255};

class KitWin32Frame : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        if (parent) DestroyWindow(parent);
    }

    CFrame* openFrame(ViewLog& log) {
        auto* frame = new CFrame(CRect(0, 0, 200, 100), parent, nullptr);
        frame->addView(new TestView(CRect(0, 0, 200, 100), kRed, log));
        return frame;
    }

    HWND parent = nullptr;
};

TEST_F(KitWin32Frame, OpensAChildPaintsItAndRemovesItAgain) {
    for (int round = 0; round < 2; ++round) {
        ViewLog log;
        CFrame* frame = openFrame(log);
        ASSERT_TRUE(frame->isOpen()) << "round " << round;
        const HWND child = GetWindow(parent, GW_CHILD);
        ASSERT_NE(child, nullptr);
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_EQ(client.right - client.left, 200);
        EXPECT_EQ(client.bottom - client.top, 100);

        frame->idle();
        EXPECT_EQ(log.draws, 1);
        CColor shown;
        ASSERT_TRUE(frame->readPixel(199, 99, shown));
        EXPECT_EQ(shown, kRed);

        frame->forget();
        EXPECT_TRUE(log.destroyed);
        EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
        EXPECT_FALSE(IsWindow(child));
    }
}

TEST_F(KitWin32Frame, ParentThatIsNoWindowLeavesTheFrameClosed) {
    // A handle that was a window once: an invented number could name a live
    // window of another program, handles being shared between processes.
    const HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), gone, nullptr);
    EXPECT_FALSE(frame->isOpen());
    frame->forget();
}

struct MouseMessageCase {
    const char* name;
    UINT message;
    WPARAM keyState;
    ViewEvent expected;
};

TEST_F(KitWin32Frame, MouseMessagesReachTheViewWithKitFlags) {
    const std::vector<MouseMessageCase> table{
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, {"down", CPoint(10, 20), kLButton}},
        {"drag", WM_MOUSEMOVE, MK_LBUTTON, {"moved", CPoint(10, 20), kLButton}},
        {"left release", WM_LBUTTONUP, 0, {"up", CPoint(10, 20), kLButton}},
        {"middle with shift", WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, {"down", CPoint(10, 20), kMButton | kShift}},
        {"middle release", WM_MBUTTONUP, MK_SHIFT, {"up", CPoint(10, 20), kMButton | kShift}},
        {"right with control", WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, {"down", CPoint(10, 20), kRButton | kControl}},
        {"right release", WM_RBUTTONUP, 0, {"up", CPoint(10, 20), kRButton}},
        {"hover", WM_MOUSEMOVE, 0, {"moved", CPoint(10, 20), 0}},
    };
    ViewLog log;
    CFrame* frame = openFrame(log);
    ASSERT_TRUE(frame->isOpen());
    const HWND child = GetWindow(parent, GW_CHILD);
    for (const MouseMessageCase& entry : table) {
        log.events.clear();
        PostMessageA(child, entry.message, entry.keyState, MAKELPARAM(10, 20));
        frame->idle();
        ASSERT_EQ(log.events.size(), 1u) << entry.name;
        EXPECT_EQ(log.events[0], entry.expected) << entry.name;
    }
    frame->forget();
}

// The wheel message carries screen coordinates and a delta of 120 a notch;
// smaller deltas add up (and start again when the turning reverses), the
// sideways wheel reaches no view.
TEST_F(KitWin32Frame, WheelMessagesArriveAsWholeNotches) {
    struct WheelCase {
        UINT message;
        int delta;
        WPARAM keys;
    };
    const std::vector<WheelCase> turns{
        {WM_MOUSEHWHEEL, 120, 0}, {WM_MOUSEWHEEL, 240, MK_SHIFT}, {WM_MOUSEWHEEL, -40, 0}, {WM_MOUSEWHEEL, 60, 0},
        {WM_MOUSEWHEEL, 50, 0},   {WM_MOUSEWHEEL, 10, 0},         {WM_MOUSEWHEEL, -120, 0}};
    ViewLog log;
    CFrame* frame = openFrame(log);
    ASSERT_TRUE(frame->isOpen());
    const HWND child = GetWindow(parent, GW_CHILD);
    POINT screen{10, 20};
    ClientToScreen(child, &screen);
    for (const WheelCase& turn : turns) {
        PostMessageA(child, turn.message, MAKEWPARAM(turn.keys, static_cast<WORD>(static_cast<short>(turn.delta))),
                     MAKELPARAM(screen.x, screen.y));
    }
    frame->idle();
    const std::vector<ViewEvent> expected{
        {"wheel", CPoint(10, 20), kShift}, {"wheel", CPoint(10, 20), 0}, {"wheel", CPoint(10, 20), 0}};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(log.wheelNotches, (std::vector<float>{2.0f, 1.0f, -1.0f}));
    frame->forget();
}

// The second press of a double click is a message of its own: for the left
// button it carries the kit's double-click flag, for the others it is a press.
TEST_F(KitWin32Frame, DoubleClickMessagesArriveAsPresses) {
    ViewLog log;
    CFrame* frame = openFrame(log);
    ASSERT_TRUE(frame->isOpen());
    const HWND child = GetWindow(parent, GW_CHILD);
    PostMessageA(child, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 20));
    PostMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
    PostMessageA(child, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(10, 20));
    PostMessageA(child, WM_RBUTTONUP, 0, MAKELPARAM(10, 20));
    frame->idle();
    const std::vector<ViewEvent> expected{{"down", CPoint(10, 20), kLButton | kDoubleClick},
                                          {"up", CPoint(10, 20), kLButton},
                                          {"down", CPoint(10, 20), kRButton},
                                          {"up", CPoint(10, 20), kRButton}};
    EXPECT_EQ(log.events, expected);
    EXPECT_NE(GetClassLongA(child, GCL_STYLE) & CS_DBLCLKS, 0u) << "without it Windows sends no double clicks";
    frame->forget();
}

// Capture taken away in the middle of a press ends the press, once; losing
// it after the release ends nothing.
TEST_F(KitWin32Frame, LosingTheCaptureEndsThePressOnce) {
    ViewLog log;
    CFrame* frame = openFrame(log);
    ASSERT_TRUE(frame->isOpen());
    const HWND child = GetWindow(parent, GW_CHILD);
    PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    PostMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 25));
    frame->idle();
    EXPECT_EQ(GetCapture(), child);
    SetCapture(parent);
    ReleaseCapture();
    PostMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(15, 25));
    frame->idle();
    const std::vector<ViewEvent> expected{{"down", CPoint(10, 20), kLButton},
                                          {"moved", CPoint(15, 25), kLButton},
                                          {"up", CPoint(15, 25), kLButton},
                                          {"up", CPoint(15, 25), kLButton}};
    EXPECT_EQ(log.events, expected) << "the late release is the window's; the lost press ended once";
    frame->forget();
}

}  // namespace
