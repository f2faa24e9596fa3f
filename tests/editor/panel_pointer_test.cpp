// SPDX-License-Identifier: GPL-3.0-or-later
// The panel under the pointer: the value readout of the knob in hand or
// under the pointer (and nothing at all drawn for it otherwise), the wheel,
// the double click, and redraws for changes the host makes.
#include "panel_TestPanel.h"

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

class PanelPointer : public PanelTest {
protected:
    std::vector<CColor> Picture() {
        std::vector<CColor> pixels;
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 704; ++x) {
                CColor pixel;
                PanelPixel(x, y, pixel);
                pixels.push_back(pixel);
            }
        return pixels;
    }
    // Pixels of the readout's band (over the knob captions) that differ.
    int ChangedInReadoutBand(const std::vector<CColor>& before, const std::vector<CColor>& after) {
        int changed = 0;
        for (int y = 146; y < 164; ++y)
            for (int x = 0; x < 704; ++x) changed += before[y * 704 + x] != after[y * 704 + x] ? 1 : 0;
        return changed;
    }
    void Wheel(double x, double y, float notches, std::int32_t buttons = 0) {
        frame().mouseWheel(At(x, y), notches, buttons);
        Pass();
    }
    void Exit() {
        frame().mouseExited(0);
        Pass();
    }
    // A pass is drawn when the rate the pass leaves (1) is back after idling.
    bool IdleDraws(std::int32_t milliseconds) {
        {
            std::lock_guard lock(adapter().RuntimeMutex());
            effect().GfxRate = 0.5;
        }
        panelClockNow += milliseconds;
        hosted.dispatch(vst2::effEditIdle);
        return effect().GfxRate == 1.0;
    }
};

TEST_F(PanelPointer, TheReadoutComesWithThePointerOverAKnobAndGoesWithIt) {
    const std::vector<CColor> plain = Picture();
    Move(KnobCentreX(8), KnobCentreY);
    const std::vector<CColor> hovered = Picture();
    EXPECT_GT(ChangedInReadoutBand(plain, hovered), 100) << "the readout over the Output caption";

    Move(40, 40);  // over no control
    // Compares every pixel, so a trace of the readout left anywhere would fail.
    EXPECT_EQ(Picture(), plain) << "with the pointer over no control the panel is the plain one";
    Move(KnobCentreX(8), KnobCentreY);
    EXPECT_EQ(Picture(), hovered);
    Exit();
    EXPECT_EQ(Picture(), plain) << "the pointer left the editor";
    Move(SwitchX, SwitchY);
    EXPECT_EQ(Picture(), plain) << "the switch has no readout";
}

TEST_F(PanelPointer, TheReadoutFollowsTheKnobInHandAndShowsItsValue) {
    Move(KnobCentreX(8), KnobCentreY);
    const std::vector<CColor> atZero = Picture();
    Down(KnobCentreX(8), KnobCentreY);
    Move(KnobCentreX(8), KnobCentreY - 20);  // +3.84 dB, to the 0.5 step: 4
    EXPECT_EQ(slider(16), 4);
    // Sideways travel turns a knob too (10 pixels right take slider 1 from 50 to 54 in the scale
    // tests), so the value is not checked again here.
    Move(KnobCentreX(2), KnobCentreY - 20);  // over another knob, still dragging Output
    const std::vector<CColor> dragged = Picture();
    // Lower than the 100 above because both pictures hold a readout and only its text differs.
    EXPECT_GT(ChangedInReadoutBand(atZero, dragged), 20) << "the value text changed";
    Up(KnobCentreX(2), KnobCentreY - 20);
    Exit();
}

struct WheelCase {
    const char* name;
    // The knob's place on the panel, which is not its slider number: knob 8 works slider 16.
    int knob;
    int slider;
    float notches;
    std::int32_t buttons;
    // How often the wheel event is sent, each time followed by its own pass.
    int passes;
    double expected;
};

class PanelWheel : public PanelTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(PanelWheel, ANotchMovesAStepOrAFiftiethOfTheRange) {
    const WheelCase& c = GetParam();
    for (int pass = 0; pass < c.passes; ++pass) {
        frame().mouseWheel(At(KnobCentreX(c.knob), KnobCentreY), c.notches, c.buttons);
        Pass();
    }
    EXPECT_NEAR(slider(c.slider), c.expected, 1e-9) << c.name;
}

// HP cut runs to 100, so a fiftieth takes 50 to 52. The fine cases fit a range of 1 with steps of
// 0.01: two notches reach 0.504 and show 0.5, three reach 0.506 and show 0.51, five reach 0.510.
// The remainder must therefore be kept between passes.
const WheelCase wheelCases[] = {
    {"Stages one step", 4, 4, 1, 0, 1, 10},
    {"Stages stops at its top", 4, 4, 1, 0, 3, 10},
    {"Stages, Shift makes no finer step", 4, 4, -1, kShift, 1, 8},
    {"Output a fiftieth, to its 0.5 step", 8, 16, 1, 0, 1, 1},
    {"Output two notches in one pass", 8, 16, 2, 0, 1, 2},
    {"Output down", 8, 16, -1, 0, 2, -2},
    {"HP cut", 1, 1, 1, 0, 1, 52},
    {"Bass fine: two 500ths stay below half a step", 5, 11, 1, kShift, 2, 0.5},
    {"Bass fine: the third adds up to the next step", 5, 11, 1, kShift, 3, 0.51},
    {"Bass fine: five stay there", 5, 11, 1, kShift, 5, 0.51},
    {"Gain at its top stays", 3, 3, 1, 0, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Panel, PanelWheel, ::testing::ValuesIn(wheelCases));

TEST_F(PanelPointer, TheSwitchAndTheSpaceBetweenIgnoreTheWheel) {
    Wheel(SwitchX, SwitchY, 1);
    Wheel(40, 40, 1);
    // 1 and 9 are the starting values; a notch over the Stages knob would have made the 9 a 10.
    EXPECT_EQ(slider(5), 1);
    EXPECT_EQ(slider(4), 9);
}

TEST_F(PanelPointer, ADoubleClickResetsTheKnobAndADragGoesOnFromThere) {
    SetSlider(16, 12);
    Down(KnobCentreX(8), KnobCentreY);
    Up(KnobCentreX(8), KnobCentreY);
    // The second press carries the double-click flag along with the button, and the reset happens
    // on that press, before the release.
    Down(KnobCentreX(8), KnobCentreY, kLButton | kDoubleClick);
    EXPECT_EQ(slider(16), 0);
    Move(KnobCentreX(8), KnobCentreY - 10);  // 10 pixels: 1.92 dB, to the 0.5 step 2
    // Had the drag gone on from 12, it would have ended at 14.
    EXPECT_EQ(slider(16), 2) << "from the default, not from where the knob was";
    Up(KnobCentreX(8), KnobCentreY - 10);
}

TEST_F(PanelPointer, ADoubleClickBetweenTwoPassesIsStillSeen) {
    SetSlider(1, 80);
    frame().mouseDown(At(KnobCentreX(1), KnobCentreY), kLButton);
    frame().mouseUp(At(KnobCentreX(1), KnobCentreY), kLButton);
    frame().mouseDown(At(KnobCentreX(1), KnobCentreY), kLButton | kDoubleClick);
    frame().mouseUp(At(KnobCentreX(1), KnobCentreY), kLButton);
    PassAfterAQuickClick();
    EXPECT_EQ(slider(1), 50);
}

// A click whose press and release both fall between two passes (shorter than
// the host's idle period) still counts: STANDBY flips, a right click on a knob
// sets its default, a left click on a knob leaves it as it was.
struct QuickClick {
    const char* what;
    double x, y;
    std::int32_t buttons;
    int slider;
    double before, after;
};

void PrintTo(const QuickClick& c, std::ostream* out) { *out << c.what; }

class PanelQuickClick : public PanelTest, public ::testing::WithParamInterface<QuickClick> {};

TEST_P(PanelQuickClick, IsCountedWithinOneIdlePeriod) {
    const QuickClick& c = GetParam();
    SetSlider(c.slider, c.before);
    for (int click = 0; click < 2; ++click) {
        frame().mouseDown(At(c.x, c.y), c.buttons);
        frame().mouseUp(At(c.x, c.y), c.buttons);
        PassAfterAQuickClick();
        const double expected = click == 0 ? c.after : c.slider == 5 ? c.before : c.after;
        EXPECT_EQ(slider(c.slider), expected) << c.what << ", click " << click + 1;
    }
    EXPECT_TRUE(effect().Gestures.Take().empty()) << "every gesture closed and delivered";
}

// The second click comes before the pass that shows the first one's release
// (clicks quicker than two idle periods): the pass after it shows the button
// up, the one after that the new press.
TEST_P(PanelQuickClick, ASecondBeforeTheFirstReleaseIsSeenCountsToo) {
    const QuickClick& c = GetParam();
    SetSlider(c.slider, c.before);
    const auto idle = [this] {
        panelClockNow += 1001;
        hosted.dispatch(vst2::effEditIdle);
    };
    frame().mouseDown(At(c.x, c.y), c.buttons);
    frame().mouseUp(At(c.x, c.y), c.buttons);
    idle();
    EXPECT_EQ(slider(c.slider), c.after) << c.what << ", the first click";
    frame().mouseDown(At(c.x, c.y), c.buttons);
    frame().mouseUp(At(c.x, c.y), c.buttons);
    idle();
    PassAfterAQuickClick();
    EXPECT_EQ(slider(c.slider), c.slider == 5 ? c.before : c.after) << c.what << ", the second click";
    EXPECT_TRUE(effect().Gestures.Take().empty()) << "every gesture closed and delivered";
}

INSTANTIATE_TEST_SUITE_P(
    Panel, PanelQuickClick,
    ::testing::Values(QuickClick{"standby", SwitchX, SwitchY, kLButton, 5, 1, 0},
                      QuickClick{"right click on HP cut", KnobCentreX(1), KnobCentreY, kRButton, 1, 10, 50},
                      QuickClick{"left click on Output", KnobCentreX(8), KnobCentreY, kLButton, 16, -6, -6}),
    [](const ::testing::TestParamInfo<QuickClick>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// Host changes show at the next idle, whatever the rate; idles with nothing
// new draw nothing.
TEST_F(PanelPointer, HostChangesRedrawAtTheNextIdleAndOnlyThen) {
    EXPECT_FALSE(IdleDraws(5)) << "nothing changed";
    hosted.setParameter(8, 0.75f);
    EXPECT_TRUE(IdleDraws(5)) << "a parameter change";
    EXPECT_FALSE(IdleDraws(5)) << "drawn once";
    hosted.setParameter(8, 0.75f);
    // Setting a parameter to the value it already has must not cost a redraw.
    EXPECT_FALSE(IdleDraws(5)) << "the same value again";

    void* chunk = nullptr;
    const vst2::IntPtr size = hosted.dispatch(vst2::effGetChunk, 0, 0, &chunk);
    // Copied first, so that the state handed back does not lie in the plug-in's own buffer.
    std::vector<char> saved(static_cast<char*>(chunk), static_cast<char*>(chunk) + size);
    hosted.dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(saved.size()), saved.data());
    // The restored state equals the current one, yet it still draws, unlike a repeated parameter
    // value.
    EXPECT_TRUE(IdleDraws(5)) << "a restored state";
    EXPECT_FALSE(IdleDraws(5));
}

}  // namespace
