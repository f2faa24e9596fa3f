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
        {"middle with shift", WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT,
         {"down", CPoint(10, 20), kMButton | kShift}},
        {"middle release", WM_MBUTTONUP, MK_SHIFT, {"up", CPoint(10, 20), kMButton | kShift}},
        {"right with control", WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL,
         {"down", CPoint(10, 20), kRButton | kControl}},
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

}  // namespace
