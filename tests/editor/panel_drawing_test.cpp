// SPDX-License-Identifier: GPL-3.0-or-later
// What one drawing pass of the panel draws, read from the view's drawing
// calls: the order of skin, knobs, switch and label, and which filmstrip
// frame each control shows for its slider value.
#include "editor/Bitmap.h"
#include "editor_TestInstance.h"
#include "panel_TestPanel.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// Draws the open editor's view into a logging context and compares the text lines it collects, so
// the checks rest on drawing calls and not on pixels. DrawnCalls runs a new drawing pass each
// time, and BitmapAt picks one control out of such a pass by the corner it is drawn at. Tests that
// change a slider or an image slot do so under the runtime mutex and draw after releasing it.
class PanelDrawing : public PanelTest {
protected:
    std::vector<std::string> DrawnCalls() {
        LoggingDrawContext context;
        editor().getView()->draw(&context);
        return context.calls;
    }

    // The bitmap call whose destination starts at (left, top).
    std::string BitmapAt(int left, int top) {
        // The closing comma makes the match exact: without it a top of 16 would also find a bitmap
        // drawn at 168.
        const std::string prefix = "bitmap " + std::to_string(left) + "," + std::to_string(top) + ",";
        const std::vector<std::string> calls = DrawnCalls();
        const auto found = std::find_if(calls.begin(), calls.end(),
                                        [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        // "none" holds no " from ", so a control that drew no bitmap fails the frame test with a
        // readable message.
        return found == calls.end() ? "none" : *found;
    }
};

// The source offsets are multiples of the frame height: 960 is frame 15 of the 64-pixel knob
// strip, 40 is frame 1 of the switch. The label is 16 bytes long, so its box ends at 5 + 16 * 7 =
// 117.
TEST_F(PanelDrawing, TheDefaultPanelInDrawingOrder) {
    // The logging context measures text as 7 pixels per byte.
    EXPECT_EQ(DrawnCalls(), (std::vector<std::string>{
                                "bitmap 0,0,704,272 from 0,0 alpha 255",
                                "bitmap 88,168,152,232 from 0,960 alpha 255",
                                "bitmap 152,168,216,232 from 0,960 alpha 255",
                                "bitmap 216,168,280,232 from 0,1984 alpha 255",
                                "bitmap 280,168,344,232 from 0,1536 alpha 255",
                                "bitmap 344,168,408,232 from 0,960 alpha 255",
                                "bitmap 408,168,472,232 from 0,960 alpha 255",
                                "bitmap 472,168,536,232 from 0,960 alpha 255",
                                "bitmap 536,168,600,232 from 0,960 alpha 255",
                                "bitmap 606,174,646,214 from 0,40 alpha 255",
                                "string 5,256,117,274 'Quorin mod V1.0 ' align 0 smooth in 255,255,255,255 font "
                                "Arial 13",
                            }));
    EXPECT_EQ(effect().GfxRate, 1.0);
}

struct FrameCase {
    int slider;
    double value;
    int left, top;
    std::string source;
};

class PanelFrames : public PanelDrawing, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PanelFrames, FrameFollowsTheValue) {
    const FrameCase& c = GetParam();
    {
        // Written as it stands, past any range check of the slider section.
        std::lock_guard lock(adapter().RuntimeMutex());
        slider(c.slider) = c.value;
    }
    // The spaces on both sides keep 0,192 from matching 0,1920.
    EXPECT_NE(BitmapAt(c.left, c.top).find(" from " + c.source + " "), std::string::npos) << BitmapAt(c.left, c.top);
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The knob results fit the value's share of the range times 31, rounded down: 99 of 100 gives
// 30.69, so frame 30 at 30 * 64 = 1920, and the last frame needs the full 100.
INSTANTIATE_TEST_SUITE_P(Panel, PanelFrames,
                         ::testing::Values(FrameCase{1, 100, 88, 168, "0,1984"}, FrameCase{1, 99, 88, 168, "0,1920"},
                                           FrameCase{1, 0, 88, 168, "0,0"}, FrameCase{3, 0.1, 216, 168, "0,0"},
                                           FrameCase{16, -24, 536, 168, "0,0"}, FrameCase{16, 23.5, 536, 168, "0,1920"},
                                           FrameCase{5, 0, 606, 174, "0,0"}, FrameCase{5, 1, 606, 174, "0,40"},
                                           // Values no panel or host setting gives stay inside the strip.
                                           FrameCase{1, 150, 88, 168, "0,1984"}, FrameCase{1, -20, 88, 168, "0,0"},
                                           FrameCase{1, notANumber, 88, 168, "0,0"},
                                           FrameCase{5, 3, 606, 174, "0,40"}));

TEST_F(PanelDrawing, AFailedKnobPictureDrawsEmptyErrorBoxes) {
    {
        std::lock_guard lock(adapter().RuntimeMutex());
        // All eight knobs draw from this one slot, so emptying it takes away eight of the ten
        // bitmap calls.
        ImageSlot& knobs = effect().ImageSlots[1];
        knobs.bitmap = MakeBitmapHandle();
        knobs.width = 0;
        knobs.height = 0;
    }
    const std::vector<std::string> calls = DrawnCalls();
    // The box has no size and sits in the middle of the first knob's cell: 88 + 32 and 168 + 32.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "rect 120,200,120,200 style 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "rect 568,200,568,200 style 1"), calls.end());
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.rfind("bitmap", 0) == 0; }),
        2)
        << "the skin and the switch only";
}

}  // namespace
