// SPDX-License-Identifier: GPL-3.0-or-later
// A frame at a scale: views stay in panel pixels while the window, its
// events and its pixels are in device pixels; the frame maps between them and
// takes a new scale by resizing.
#include "kit_TestView.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Two views, red on the left and blue on the right, fill a panel of 100 x 40 shown at scale 1.5,
// so a window of 150 x 60. The tests send events and read pixels in device coordinates, then
// compare them with what the views logged in panel coordinates. The border at panel x 50, device x
// 75, shows whether the division is right. Each view writes to its own log, which must outlive the
// frame.
constexpr CColor Red{255, 0, 0, 255};
constexpr CColor Blue{0, 0, 255, 255};

struct ScaledFrame : ::testing::Test {
    ScaledFrame() {
        frame->addView(new TestView(CRect(0, 0, 50, 40), Red, left));
        frame->addView(new TestView(CRect(50, 0, 100, 40), Blue, right));
    }
    // Runs before the members are destroyed, so the logs still exist while the frame and its views
    // go.
    ~ScaledFrame() override { frame->forget(); }

    ViewLog left;
    ViewLog right;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 40), nullptr, nullptr, 1.5);
};

TEST_F(ScaledFrame, TheWindowIsThePanelTimesTheScale) {
    ASSERT_TRUE(frame->isOpen());
    EXPECT_EQ(frame->getDeviceWidth(), 150);
    EXPECT_EQ(frame->getDeviceHeight(), 60);
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 100, 40));
}

TEST_F(ScaledFrame, EventsReachTheViewsInPanelPixels) {
    frame->mouseDown(CPoint(60, 30), 1);
    // Device x 90 is panel x 60, which lies over the right view, yet the left one gets it because
    // the press began there.
    frame->mouseMoved(CPoint(90, 30), 1);
    frame->mouseUp(CPoint(90, 30), 1);
    // Sent after the release, so it goes to the view under the pointer: 120 / 1.5 = 80 and 15 /
    // 1.5 = 10.
    frame->mouseWheel(CPoint(120, 15), 1.0f, 0);
    const std::vector<ViewEvent> leftEvents{
        {"down", CPoint(40, 20), 1}, {"moved", CPoint(60, 20), 1}, {"up", CPoint(60, 20), 1}};
    EXPECT_EQ(left.events, leftEvents) << "the press at device x 60 is panel x 40, and the view keeps the drag";
    const std::vector<ViewEvent> rightEvents{{"wheel", CPoint(80, 10), 0}};
    EXPECT_EQ(right.events, rightEvents);
}

TEST_F(ScaledFrame, PaintingCoversTheDevicePixelsOfEachView) {
    frame->idle();
    CColor pixel;
    ASSERT_TRUE(frame->readPixel(74, 59, pixel));
    EXPECT_EQ(pixel, Red) << "panel x 49.3";
    ASSERT_TRUE(frame->readPixel(75, 0, pixel));
    EXPECT_EQ(pixel, Blue) << "panel x 50";
    // Device columns run from 0 to 149, so 150 is the first one outside.
    EXPECT_FALSE(frame->readPixel(150, 0, pixel));
}

TEST_F(ScaledFrame, AreasRoundOutwardBothWays) {
    // 1 x 1.5 = 1.5 goes down to 1 and 3 x 1.5 = 4.5 goes up to 5. Rounding inward would leave
    // edge pixels unpainted.
    EXPECT_EQ(frame->toDevice(CRect(1, 1, 3, 3)), CRect(1, 1, 5, 5));
    // 1 / 1.5 = 0.67 goes down to 0 and 5 / 1.5 = 3.33 goes up to 4. A round trip can therefore
    // grow an area but not shrink it.
    EXPECT_EQ(frame->toPanel(CRect(1, 1, 5, 5)), CRect(0, 0, 4, 4));
}

TEST_F(ScaledFrame, ANewScaleResizesAndRepaintsEverything) {
    // Paints once first, so that a later rise in the count comes from the new scale and not from
    // the first painting.
    frame->idle();
    const int drawsBefore = left.draws;
    EXPECT_TRUE(frame->setScale(2.0));
    EXPECT_EQ(frame->getDeviceWidth(), 200);
    frame->idle();
    EXPECT_GT(left.draws, drawsBefore);
    CColor pixel;
    ASSERT_TRUE(frame->readPixel(199, 79, pixel));
    EXPECT_EQ(pixel, Blue);
    // At scale 2 this is panel x 50, the first column of the right view; the old scale would have
    // given 66.7.
    frame->mouseDown(CPoint(100, 0), 1);
    ASSERT_EQ(right.events.size(), 1u);
    EXPECT_EQ(right.events[0].where, CPoint(50, 0));
}

TEST(FrameScale, ScalesOutsideTheRangeAreBroughtIntoIt) {
    // The range is 1 to 3. NaN compares false with everything, so it needs a case of its own and
    // ends at 1.
    const std::vector<std::pair<double, double>> cases{{0.5, 1.0}, {3.5, 3.0}, {-1.0, 1.0}, {NAN, 1.0}, {2.5, 2.5}};
    for (const auto& [asked, taken] : cases) {
        CFrame* frame = new CFrame(CRect(0, 0, 10, 10), nullptr, nullptr, asked);
        EXPECT_EQ(frame->getScale(), taken) << asked;
        frame->forget();
    }
}

}  // namespace
