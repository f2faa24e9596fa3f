// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window and its view on the kit's offscreen frame: rectangle,
// open and close, the drawing pass and its lock, idle pacing, mouse and keys.
#include "editor/MouseCap.h"
#include "editor/Paint.h"
#include "editor_TestInstance.h"
#include "host/EditorSize.h"
#include "host/HostServices.h"
#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
#include "platform/os/ProcessClock.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

// Drives the editor without a parent window, by passing nullptr to open. Tests build a
// TestInstance, open its editor and then either call idle, which decides when to paint, or call
// the view and frame directly. What gets through to the program side is read from the runtime's
// counters and fields, such as drawingPasses, idleCalls, GfxRate and MouseCap. Entries are changed
// before the instance is built from them, to show what the view does when one is absent or
// replaced. Pacing tests swap the process clock for a variable they move by hand.
TEST(EditorCreation, RectangleAndSizeAreKnownBeforeTheFirstOpen) {
    TestInstance instance;
    COrvelEditor* editor = instance.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(instance.adapter->getAeffect()->flags & vst2::effFlagsHasEditor);

    vst2::ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    // The order is top, left, bottom, right, so the last two numbers are the height and the width,
    // the reverse of what EditorSize fills in below.
    EXPECT_EQ((std::vector<int>{rect->top, rect->left, rect->bottom, rect->right}), (std::vector<int>{0, 0, 272, 704}));

    std::int32_t width = 0, height = 0;
    EXPECT_TRUE(EditorSize(instance.adapter, width, height));
    EXPECT_EQ(width, 704);
    EXPECT_EQ(height, 272);
    EXPECT_FALSE(EditorSize(nullptr, width, height));
}

TEST(EditorCreation, ASecondEditorIsRefused) {
    TestInstance instance;
    AEffEditor* first = instance.adapter->getEditor();
    // The instance has an editor from the start, so this request must fail and leave the adapter's
    // pointer as it was, which the last check compares.
    EXPECT_FALSE(HostCreateEditor(instance.adapter, 100, 100));
    EXPECT_FALSE(HostCreateEditor(nullptr, 100, 100));
    EXPECT_EQ(instance.adapter->getEditor(), first);
}

TEST(EditorRepaint, NeedsAnOpenView) {
    TestInstance instance;
    EXPECT_FALSE(HostRepaintEditor(nullptr));
    EXPECT_FALSE(HostRepaintEditor(instance.adapter)) << "before the first open";
    ASSERT_TRUE(instance.editor()->open(nullptr));
    EXPECT_TRUE(HostRepaintEditor(instance.adapter));
    instance.editor()->close();
    EXPECT_FALSE(HostRepaintEditor(instance.adapter)) << "after close";
}

TEST(EditorOpenClose, EachOpenMakesAViewThatDraws) {
    TestInstance instance;
    COrvelEditor* editor = instance.editor();
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(editor->open(nullptr));
        ASSERT_NE(editor->getFrame(), nullptr);
        ASSERT_NE(editor->getView(), nullptr);
        EXPECT_EQ(editor->getView()->getBounds(), CRect(0, 0, 704, 272));
        // The runtime outlives the cycles and its counter runs on, so the pass is measured as a
        // difference, taken after open and around a single idle.
        const int before = instance.runtime->drawingPasses;
        editor->idle();
        EXPECT_EQ(instance.runtime->drawingPasses, before + 1) << "a new window paints once";
        editor->close();
        EXPECT_EQ(editor->getFrame(), nullptr);
        EXPECT_EQ(editor->getView(), nullptr);
    }
}

// Paints a green square and an image that cannot be loaded (the error box).
void PaintSquareAndMissingImage(TestRuntime& runtime) {
    PaintSetFillColor(runtime.Surface(), 0, 128, 0, 255);
    PaintRect(runtime.Surface(), 10, 10, 30, 30, 1);
    runtime.BlitImage(7, 40, 10, 60, 30, 0, 0);
}

TEST(EditorDrawing, WhatTheSectionDrawsReachesTheViewsContext) {
    TestInstance instance;
    instance.runtime->drawing = PaintSquareAndMissingImage;
    ASSERT_TRUE(instance.editor()->open(nullptr));
    LoggingDrawContext context;

    instance.editor()->getView()->draw(&context);

    // The missing image becomes three calls on its own rectangle: a red fill, the box and the word
    // ERROR. They follow the square's two calls, so the order of drawing is checked too.
    EXPECT_EQ(context.calls,
              (std::vector<std::string>{"fill 0,128,0,255", "rect 10,10,30,30 style 1", "fill 255,0,0,255",
                                        "rect 40,10,60,30 style 1",
                                        "string 40,10,60,30 'ERROR' align 1 smooth in 255,255,0,255 font none 0"}));
    // The context is only lent for the pass. It is a local of this test, so a pointer left in the
    // surface would dangle once the test returns.
    EXPECT_EQ(instance.surface()->DrawContext, nullptr);
}

TEST(EditorDrawing, OffscreenFrameShowsThePass) {
    TestInstance instance;
    instance.runtime->drawing = PaintSquareAndMissingImage;
    ASSERT_TRUE(instance.editor()->open(nullptr));
    instance.editor()->idle();
    CFrame* frame = instance.editor()->getFrame();
    CColor color;
    ASSERT_TRUE(frame->readPixel(20, 20, color));
    EXPECT_EQ(color, (CColor{0, 128, 0, 255}));
    // This point is in the lower left corner of the 40,10 to 60,30 box, where the yellow text does
    // not reach and the plain red shows.
    ASSERT_TRUE(frame->readPixel(41, 29, color));
    EXPECT_EQ(color, (CColor{255, 0, 0, 255}));
}

// Asks from a second thread, because the calling thread may hold the lock itself: try_lock would
// then be undefined for a plain std::mutex and would succeed for a recursive one. The async policy
// forces a real thread, and get() waits for its answer, so a lock taken by the probe is released
// before this returns.
bool LockIsFreeForAnotherThread(COrvel* adapter) {
    return std::async(std::launch::async,
                      [adapter] {
                          if (!adapter->RuntimeMutex().try_lock()) return false;
                          adapter->RuntimeMutex().unlock();
                          return true;
                      })
        .get();
}

// Notes, for every rectangle that really gets drawn, whether the instance
// lock was free and the surface had no context lent at that moment.
class LockProbeContext : public LoggingDrawContext {
public:
    LockProbeContext(COrvel* adapter, PaintSurface* surface) : adapter(adapter), surface(surface) {}
    void drawRect(const CRect& r, CDrawStyle style) override {
        // Probes before handing the call on, and adds one entry per rectangle, so the vector's
        // length also tells how many rectangles were drawn.
        drawnOutsideThePass.push_back(LockIsFreeForAnotherThread(adapter) && surface->DrawContext == nullptr);
        LoggingDrawContext::drawRect(r, style);
    }
    std::vector<bool> drawnOutsideThePass;

private:
    COrvel* adapter;
    PaintSurface* surface;
};

TEST(EditorDrawing, TheSectionRunsUnderTheLockAndRealDrawingOutsideIt) {
    TestInstance instance;
    bool lockedDuringSection = false;
    instance.runtime->drawing = [&](TestRuntime& runtime) {
        // Runs inside the section, where the probe should find the lock taken, hence the negation.
        // The result goes to a local captured by reference, which must outlive the draw call.
        lockedDuringSection = !LockIsFreeForAnotherThread(instance.adapter);
        PaintSquareAndMissingImage(runtime);
    };
    ASSERT_TRUE(instance.editor()->open(nullptr));
    LockProbeContext context(instance.adapter, instance.surface());

    instance.editor()->getView()->draw(&context);

    EXPECT_TRUE(lockedDuringSection);
    // Two entries, one for the green square and one for the red error box. Both must have been
    // drawn after the section ended, with the lock free and the context taken back.
    EXPECT_EQ(context.drawnOutsideThePass, (std::vector<bool>{true, true}));
}

TEST(EditorDrawing, WithoutTheDrawEntryNothingIsDrawn) {
    EffectEntries entries = MakeEffectEntries();
    entries.OnDraw = nullptr;
    TestInstance instance(entries);
    instance.runtime->drawing = PaintSquareAndMissingImage;
    ASSERT_TRUE(instance.editor()->open(nullptr));
    LoggingDrawContext context;
    instance.editor()->getView()->draw(&context);
    EXPECT_EQ(instance.runtime->drawingPasses, 0);
    EXPECT_TRUE(context.calls.empty());
}

// Kept at namespace level because FakeClock is a plain function without captures and has nowhere
// else to find the time.
std::int32_t fakeNow = 0;
std::int32_t FakeClock() { return fakeNow; }

class EditorIdle : public ::testing::Test {
protected:
    void SetUp() override {
        // Set anew for each test, since the variable keeps whatever the previous one left in it.
        // The fake clock goes in before open, so that a time noted during the opening or the first
        // paint is on the same scale as the later steps.
        fakeNow = 1000;
        SetProcessClockSource(FakeClock);
        ASSERT_TRUE(instance.editor()->open(nullptr));
        instance.editor()->idle();  // the first paint of the new window
    }
    // Takes FakeClock out again, as the setting would otherwise outlast the fixture and reach the
    // tests that run after it.
    void TearDown() override { SetProcessClockSource(nullptr); }

    TestInstance instance;
};

// One idle call: the clock first moves on by advanceMs, counted from the previous step and not
// from the last redraw, then gfxRate is set and the call is made.
struct IdleStep {
    std::int32_t advanceMs;
    double gfxRate;
    bool redraws;
};

TEST_F(EditorIdle, RedrawsArePacedByTheRate) {
    // A redraw is due once more than 1000 / rate milliseconds have passed since the last one. At
    // 30 that is 33.3, so 33 is too early and one more makes 34, which redraws. At 1, exactly 1000
    // is still too early and 1001 is enough. At 45 the limit is 22.2: 20 waits and 23 redraws.
    // Rates of zero and below do not redraw however long the wait.
    const std::vector<IdleStep> steps{
        {0, 0.0, false},    {5000, 0.0, false}, {0, 30.0, true},   {33, 30.0, false}, {1, 30.0, true},
        {1000, 1.0, false}, {1, 1.0, true},     {20, 45.0, false}, {3, 45.0, true},   {999999, -1.0, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        fakeNow += steps[i].advanceMs;
        instance.runtime->GfxRate = steps[i].gfxRate;
        const int before = instance.runtime->drawingPasses;
        instance.editor()->idle();
        EXPECT_EQ(instance.runtime->drawingPasses - before, steps[i].redraws ? 1 : 0) << "step " << i;
    }
}

TEST_F(EditorIdle, ClosedEditorNeverReachesTheRuntime) {
    instance.runtime->GfxRate = 30.0;
    instance.editor()->close();
    // Read after close, because the fixture's own idle has been counted already. Each round below
    // moves the clock by 1000 ms, far beyond the 33 ms that a rate of 30 asks for, so only the
    // closed state can hold the calls back.
    const int idleBefore = instance.runtime->idleCalls;
    for (int i = 0; i < 3; ++i) {
        fakeNow += 1000;
        instance.editor()->idle();
    }
    EXPECT_EQ(instance.runtime->idleCalls, idleBefore);
}

TEST(EditorIdleBeforeOpen, DoesNotReachTheRuntime) {
    TestInstance instance;
    instance.runtime->GfxRate = 30.0;
    instance.editor()->idle();
    EXPECT_EQ(instance.runtime->idleCalls, 0);
}

TEST(MouseFlags, TranslateToMouseCapBits) {
    // Bits combine by addition: all six flags together give 1 + 2 + 4 + 8 + 16 + 64 = 95. Flags
    // without a bit of their own, such as kDoubleClick, must vanish and not shift into another
    // bit.
    const std::vector<std::pair<std::int32_t, std::int32_t>> table{
        {kLButton, 1},
        {kRButton, 2},
        {kControl, 4},
        {kShift, 8},
        {kAlt, 16},
        {kMButton, 64},
        {kLButton | kShift, 9},
        {kLButton | kMButton | kRButton | kShift | kControl | kAlt, 95},
        {kApple | kButton4 | kButton5 | kDoubleClick | 1, 0},
        {kRButton | kDoubleClick, 2},
    };
    for (const auto& [flags, bits] : table) {
        EXPECT_EQ(ToMouseCap(flags), bits) << "kit flags " << flags;
    }
}

enum class MouseEvent { Down, Up, Moved };

// The event's position and kit flags, the rate put in place before it, and the cap and rate
// expected after it. The position is expected to arrive unchanged in MouseX and MouseY.
struct MouseStep {
    MouseEvent event;
    double x, y;
    std::int32_t buttons;
    double rateBefore;
    double cap;
    double rateAfter;
};

TEST(EditorMouse, EventsThroughTheFrameSetTheMouseState) {
    // A press sets the cap from its flags, left 1 + shift 8 = 9. A move leaves the cap alone, so
    // holding control in the second step does not turn 9 into 5. A release clears it to 0 although
    // its flags still name the button. Each event lifts the rate to at least 30 but does not lower
    // it: 1 becomes 30 and 45 stays.
    const std::vector<MouseStep> steps{
        {MouseEvent::Down, 10, 20, kLButton | kShift, 1.0, 9.0, 30.0},
        {MouseEvent::Moved, 15, 25, kLButton | kControl, 45.0, 9.0, 45.0},
        {MouseEvent::Up, 16, 26, kLButton, 1.0, 0.0, 30.0},
        {MouseEvent::Moved, 17, 27, 0, 0.0, 0.0, 30.0},
        {MouseEvent::Down, 5, 6, kMButton, 30.0, 64.0, 30.0},
        {MouseEvent::Up, 7, 8, kMButton, 1.0, 0.0, 30.0},
        {MouseEvent::Down, 700, 270, kRButton | kAlt | kDoubleClick, 0.0, 18.0, 30.0},
    };
    // One instance serves all steps, so the cap carries over from step to step and their order
    // matters.
    TestInstance instance;
    ASSERT_TRUE(instance.editor()->open(nullptr));
    CFrame* frame = instance.editor()->getFrame();
    TestRuntime& runtime = *instance.runtime;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const MouseStep& s = steps[i];
        runtime.GfxRate = s.rateBefore;
        switch (s.event) {
        case MouseEvent::Down:
            frame->mouseDown(CPoint(s.x, s.y), s.buttons);
            break;
        case MouseEvent::Up:
            frame->mouseUp(CPoint(s.x, s.y), s.buttons);
            break;
        case MouseEvent::Moved:
            frame->mouseMoved(CPoint(s.x, s.y), s.buttons);
            break;
        }
        EXPECT_EQ(runtime.MouseX, s.x) << "step " << i;
        EXPECT_EQ(runtime.MouseY, s.y) << "step " << i;
        EXPECT_EQ(runtime.MouseCap, s.cap) << "step " << i;
        EXPECT_EQ(runtime.GfxRate, s.rateAfter) << "step " << i;
    }
}

TEST(EditorMouse, HandledEvenWithoutEntries) {
    EffectEntries entries = MakeEffectEntries();
    entries.OnMouseDown = nullptr;
    entries.OnMouseUp = nullptr;
    entries.OnMouseMove = nullptr;
    TestInstance instance(entries);
    ASSERT_TRUE(instance.editor()->open(nullptr));
    COrvelView* view = instance.editor()->getView();
    CPoint where(3, 4);
    EXPECT_EQ(view->onMouseDown(where, kLButton), kMouseEventHandled);
    EXPECT_EQ(view->onMouseMoved(where, kLButton), kMouseEventHandled);
    EXPECT_EQ(view->onMouseUp(where, kLButton), kMouseEventHandled);
    // The return value and the state are separate matters: the view reports the events as handled,
    // yet without entries nothing writes to the runtime.
    EXPECT_EQ(instance.runtime->MouseCap, 0.0);
    EXPECT_EQ(instance.runtime->MouseX, 0.0);
}

TEST(EditorKeys, AreSwallowedAndChangeNothing) {
    TestInstance instance;
    ASSERT_TRUE(instance.editor()->open(nullptr));
    TestRuntime& runtime = *instance.runtime;
    // Below the 30 that a mouse event would lift it to, so a key that wrongly took the same path
    // would show in the check at the end.
    runtime.GfxRate = 1.0;
    runtime.SliderValues[3] = 9.0;
    COrvelView* view = instance.editor()->getView();
    for (CKeyCode key : {CKeyCode{'a', 0, 0}, CKeyCode{0, 13, kModifierShift}, CKeyCode{' ', 0, 0}}) {
        EXPECT_EQ(view->onKeyDown(key), 1);
        EXPECT_EQ(view->onKeyUp(key), 1);
        instance.editor()->getFrame()->keyDown(key);
    }
    EXPECT_EQ(runtime.MouseCap, 0.0);
    EXPECT_EQ(runtime.MouseX, 0.0);
    EXPECT_EQ(runtime.GfxRate, 1.0);
    EXPECT_EQ(runtime.SliderValues[3], 9.0);
    // Neither idle nor draw is called in this test, so a pass counted here could only come from
    // open or from the keys.
    EXPECT_EQ(runtime.drawingPasses, 0);
}

// What a key entry was given, in the order of its parameters. The defaulted comparison lets whole
// vectors be compared.
struct KeySeen {
    std::int32_t character;
    std::uint8_t modifier;
    std::uint8_t virtualKey;
    bool operator==(const KeySeen&) const = default;
};
std::vector<KeySeen> keysSeen;

void RecordKey(COrvel*, std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) {
    keysSeen.push_back({character, modifier, virtualKey});
}

TEST(EditorKeys, ReachKeyEntriesWhenAProgramHasThem) {
    EffectEntries entries = MakeEffectEntries();
    entries.OnKeyDown = RecordKey;
    entries.OnKeyUp = RecordKey;
    TestInstance instance(entries);
    ASSERT_TRUE(instance.editor()->open(nullptr));
    keysSeen.clear();
    // CKeyCode puts the virtual key before the modifier, while the entries and KeySeen take the
    // modifier first. So 7 stands second here and last in the expected records.
    CKeyCode key{'q', 7, kModifierControl};
    instance.editor()->getView()->onKeyDown(key);
    instance.editor()->getView()->onKeyUp(key);
    EXPECT_EQ(keysSeen, (std::vector<KeySeen>{{'q', kModifierControl, 7}, {'q', kModifierControl, 7}}));
}

}  // namespace
