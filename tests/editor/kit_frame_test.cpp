// SPDX-License-Identifier: GPL-3.0-or-later
// Offscreen frames: views are painted on idle where invalidated, receive
// the events the frame is given, and go with the frame; the GUI editor base
// keeps its rectangle and its frame.
#include "kit_TestView.h"

#include "platform/kit/AEffGUIEditor.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives frames without a real window and observes them through pixels read back and through logs
// that the test views write. Invalidation only marks an area; painting happens in idle, so tests
// change something, call idle and then look. Views belong to their frame and die with its last
// reference, which the logs record, so a log must outlive the frame it watches. The later tests
// put the same frame under a GUI editor and follow it through opening, idling, closing and
// destruction.
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

CColor pixelOf(const CFrame& frame, int x, int y) {
    // An unlikely starting colour, so a read that reports success without writing anything cannot
    // match an expected pixel.
    CColor color{1, 2, 3, 4};
    EXPECT_TRUE(frame.readPixel(x, y, color)) << x << "," << y;
    return color;
}

// Two views side by side in a 100 x 50 offscreen frame.
class KitOffscreenFrame : public ::testing::Test {
protected:
    // The null parent makes the frame offscreen. The views meet at x = 50, which belongs to the
    // right one. The right view is built to decline keys, and being added last makes it the
    // topmost.
    KitOffscreenFrame() : frame(new CFrame(CRect(0, 0, 100, 50), nullptr, nullptr)) {
        left = new TestView(CRect(0, 0, 50, 50), kRed, leftLog);
        right = new TestView(CRect(50, 0, 100, 50), kBlue, rightLog, false);
        frame->addView(left);
        frame->addView(right);
    }
    ~KitOffscreenFrame() override {
        // Runs before the logs are destroyed as members, so the dying views can still write to
        // them. The pointer is null when a test has already given up the last reference.
        if (frame) frame->forget();
    }

    ViewLog leftLog, rightLog;
    TestView* left;
    TestView* right;
    CFrame* frame;
};

TEST_F(KitOffscreenFrame, FirstIdlePaintsEverythingOnce) {
    ASSERT_TRUE(frame->isOpen());
    EXPECT_EQ(leftLog.draws, 0) << "nothing is drawn before idle";
    // A new frame starts out wholly invalid, so the first idle paints all of it and leaves nothing
    // for the second.
    frame->idle();
    EXPECT_EQ(leftLog.draws, 1);
    EXPECT_EQ(rightLog.draws, 1);
    EXPECT_EQ(pixelOf(*frame, 10, 10), kRed);
    EXPECT_EQ(pixelOf(*frame, 60, 10), kBlue);
    frame->idle();
    EXPECT_EQ(leftLog.draws, 1) << "nothing invalid, nothing drawn";
}

TEST_F(KitOffscreenFrame, InvalidatedAreaIsRepaintedAndOnlyThere) {
    frame->idle();
    // Setting the colour does not invalidate anything, so the old pixels stay until an area is
    // marked.
    left->color = kGreen;
    right->color = kGreen;
    frame->invalidRect(CRect(0, 0, 10, 10));
    frame->idle();
    EXPECT_EQ(leftLog.draws, 2);
    EXPECT_EQ(rightLog.draws, 1) << "the right view is outside the area";
    EXPECT_EQ(pixelOf(*frame, 5, 5), kGreen);
    EXPECT_EQ(pixelOf(*frame, 20, 20), kRed) << "clipped to the invalid area";

    right->invalid();
    frame->idle();
    EXPECT_EQ(pixelOf(*frame, 60, 10), kGreen);
    // Columns run from 0 to 99, so 100 is refused. The temporary merely provides a colour to write
    // to and lives until the statement ends.
    EXPECT_FALSE(frame->readPixel(100, 0, *std::make_unique<CColor>()));
}

// A view hears that the pointer left it when the pointer is next seen over
// another view or none.
TEST_F(KitOffscreenFrame, MouseGoesToTheViewUnderItAndStaysWithAHeldButton) {
    frame->mouseMoved(CPoint(10, 10), 0);
    // The press over the right view is also what tells the left one that the pointer has gone.
    frame->mouseDown(CPoint(60, 20), kLButton | kShift);
    // The button went down in the right view, so it keeps receiving events up to the release,
    // although the pointer is now over the left one.
    frame->mouseMoved(CPoint(20, 20), kLButton);
    frame->mouseUp(CPoint(25, 20), kLButton);
    frame->mouseMoved(CPoint(30, 30), 0);
    // No view lies here, so nobody receives the press, but the left view still hears the exit.
    frame->mouseDown(CPoint(500, 500), kRButton);

    // An exit carries the last position the view saw, with the buttons of the event that revealed
    // it: (10, 10) comes with the flags of the press at (60, 20).
    const std::vector<ViewEvent> leftExpected{{"moved", CPoint(10, 10), 0},
                                              {"exited", CPoint(10, 10), kLButton | kShift},
                                              {"moved", CPoint(30, 30), 0},
                                              {"exited", CPoint(30, 30), kRButton}};
    const std::vector<ViewEvent> rightExpected{{"down", CPoint(60, 20), kLButton | kShift},
                                               {"moved", CPoint(20, 20), kLButton},
                                               {"up", CPoint(25, 20), kLButton},
                                               {"exited", CPoint(25, 20), 0}};
    EXPECT_EQ(leftLog.events, leftExpected);
    EXPECT_EQ(rightLog.events, rightExpected);
}

TEST_F(KitOffscreenFrame, KeysGoToTheTopmostViewThatTakesThem) {
    frame->keyDown(CKeyCode{'a', 0, 0});
    frame->keyUp(CKeyCode{'a', 0, 0});
    const std::vector<ViewEvent> offered{{"keydown", CPoint(), 'a'}, {"keyup", CPoint(), 'a'}};
    EXPECT_EQ(rightLog.events, offered) << "offered first, declined";
    EXPECT_EQ(leftLog.events, offered) << "then taken";
}

TEST_F(KitOffscreenFrame, ViewsGoWithTheLastReference) {
    // The count goes from one to two, so the first forget leaves the views alive and the second
    // destroys them.
    frame->remember();
    frame->forget();
    EXPECT_FALSE(leftLog.destroyed);
    frame->forget();
    // Keeps the fixture's destructor from forgetting the frame again.
    frame = nullptr;
    EXPECT_TRUE(leftLog.destroyed);
    EXPECT_TRUE(rightLog.destroyed);
}

TEST_F(KitOffscreenFrame, SnapshotIsAPngOfTheFrame) {
    frame->idle();
    const auto path = std::filesystem::temp_directory_path() / "kit_frame_snapshot.png";
    ASSERT_TRUE(frame->writePng(path.string()));
    CBitmap* snapshot = CBitmap::fromFile(path.string());
    std::filesystem::remove(path);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getWidth(), 100);
    EXPECT_EQ(snapshot->getHeight(), 50);
    // There is no holder here, so the creation reference is dropped by hand.
    snapshot->forget();
}

TEST(KitFrame, ViewOutsideAFrameInvalidatesNothing) {
    ViewLog log;
    {
        TestView view(CRect(0, 0, 10, 10), kRed, log);
        view.invalid();
        EXPECT_EQ(view.getFrame(), nullptr);
    }
    EXPECT_TRUE(log.destroyed);
}

// A frame with zero width does not open, yet idle and forget must still work on it.
TEST(KitFrame, EmptySizeGivesNoWindow) {
    CFrame* frame = new CFrame(CRect(0, 0, 0, 10), nullptr, nullptr);
    EXPECT_FALSE(frame->isOpen());
    frame->idle();
    frame->forget();
}

// An editor on the kit's base, as a plug-in would write it.
class TestEditor : public AEffGUIEditor {
public:
    // ERect is ordered top, left, bottom, right, so 272 comes before 704, while CRect below takes
    // left, top, right, bottom. Filling it in here lets getRect answer before open.
    explicit TestEditor(ViewLog& log) : AEffGUIEditor(nullptr), log(log) { rect = vst2::ERect{0, 0, 272, 704}; }
    bool open(void* parentWindow) override {
        AEffGUIEditor::open(parentWindow);
        // Stored in the base's frame member, which is what its idle, close and destructor work on.
        frame = new CFrame(CRect(0, 0, 704, 272), parentWindow, this);
        frame->addView(new TestView(CRect(0, 0, 704, 272), kGreen, log));
        return true;
    }

private:
    ViewLog& log;
};

TEST(KitGuiEditor, RectangleIsAnsweredBeforeAndWhileOpen) {
    ViewLog log;
    TestEditor editor(log);
    // The first pass asks while closed and the second opens the editor, then asks again. It is
    // left open for the destructor to clean up.
    for (const bool open : {false, true}) {
        if (open) editor.open(nullptr);
        vst2::ERect* rect = nullptr;
        ASSERT_TRUE(editor.getRect(&rect));
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->bottom, 272);
        EXPECT_EQ(rect->right, 704);
    }
}

TEST(KitGuiEditor, IdlePaintsTheOpenFrameAndCloseReleasesIt) {
    ViewLog log;
    TestEditor editor(log);
    editor.idle();  // closed: nothing to do
    EXPECT_EQ(editor.getFrame(), nullptr);
    ASSERT_TRUE(editor.open(nullptr));
    ASSERT_NE(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.getFrame()->getEditor(), &editor);
    editor.idle();
    EXPECT_EQ(log.draws, 1);
    editor.close();
    EXPECT_EQ(editor.getFrame(), nullptr);
    EXPECT_TRUE(log.destroyed);
}

TEST(KitGuiEditor, EditorDestroyedWhileOpenReleasesItsFrame) {
    // Declared outside the block so that it can still be read after the editor, its frame and its
    // view are gone.
    ViewLog log;
    {
        TestEditor editor(log);
        editor.open(nullptr);
    }
    EXPECT_TRUE(log.destroyed);
}

}  // namespace
