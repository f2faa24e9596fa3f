// The panel's controls driven by real mouse events through the offscreen
// editor: knob drags and their quantisation, fine mode, clamping, hit areas
// and capture, right-click defaults, the switch, a drag across an editor
// close, and that each change reaches the coefficients and the audio.
#include "panel_TestPanel.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Right and up travel add into one distance: 10 right with 15 up counts as 25 px, 40 left with 10
// down as -50 px. The signs follow the hand, so a downward move is a negative up.
struct Travel {
    double right;
    double up;
    double expected;  // the slider value once the pass after the move has run
};

struct DragCase {
    std::string name;
    int knob;
    int slider;
    double start;
    std::int32_t buttons;
    // Each entry is measured from the click, not from the entry before it, so a later move has to
    // undo whatever an earlier one overshot.
    std::vector<Travel> travels;  // total travel from the click, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class PanelKnobDrag : public PanelTest, public ::testing::WithParamInterface<DragCase> {};

// Every expected value follows from the start value and the total travel alone. In
// StagesUpToTheTopAndBeyond, 120 px up would give 11.4 and clamps to 10, yet 50 px down from the
// click still gives 8, because the clamped value is not the new origin.
TEST_P(PanelKnobDrag, FollowsTheTravelSinceTheClick) {
    const DragCase& c = GetParam();
    SetSlider(c.slider, c.start);
    const double x = KnobCentreX(c.knob);
    Down(x, KnobCentreY, c.buttons);
    EXPECT_EQ(slider(c.slider), c.start) << "a click alone changes nothing";
    for (const Travel& t : c.travels) {
        Move(x + t.right, KnobCentreY - t.up);
        EXPECT_DOUBLE_EQ(slider(c.slider), t.expected) << t.right << " right, " << t.up << " up";
    }
    // The release comes 200 px below the knob and is followed by a move far above it. Neither
    // position may reach the slider, so the value of the last held move has to survive both.
    const double last = slider(c.slider);
    Up(x, KnobCentreY + 200);
    Move(x, KnobCentreY - 200);
    EXPECT_EQ(slider(c.slider), last) << "the drag ends at mouse-up";
}

// The numbers come from a full range spread over 250 px, then rounding to the slider's step.
// Stages moves 5 per 250 px, so 50 px is 1. Cutoff moves 100, so 25 px is 10. Resonance moves 32,
// so 25 px is 3.2 and rounds to 3, while 26 px is 3.328 and rounds to 3.5. Shift cuts the travel
// to about a sixth: 180 px on Stages is then about 0.6, which rounds up to the next stage, and 50
// px is not enough.
const std::vector<DragCase> dragCases{
    {"StagesClickWithoutMoving", 4, 4, 9, kLButton, {{0, 0, 9}}},
    {"StagesUpToTheTopAndBeyond", 4, 4, 9, kLButton, {{0, 50, 10}, {0, 120, 10}, {0, -50, 8}}},
    {"StagesShiftIsFine", 4, 4, 9, kLButton | kShift, {{0, 50, 9}, {0, 180, 10}}},
    {"StagesControlIsNotFine", 4, 4, 9, kLButton | kControl, {{0, 50, 10}}},
    {"OutputClickWithoutMoving", 8, 16, -6, kLButton, {{0, 0, -6}}},
    {"OutputNegativeValuesRoundToNearestHalf", 8, 16, -6, kLButton, {{0, -3, -6.5}, {0, -1, -6}}},
    {"OutputClampsAtTheBottom", 8, 16, -6, kLButton, {{0, -95, -24}}},
    {"GainDiagonalClampsAtTheTop", 3, 3, 1, kLButton, {{40, -10, 1}, {-40, -10, 0.82}}},
    {"CutoffFollowsRightAndUp", 1, 1, 50, kLButton, {{10, 0, 54}, {10, 15, 60}, {-300, 0, 0}}},
    {"ResonanceHalfSteps", 2, 2, 0, kLButton, {{0, 25, 3}, {0, 26, 3.5}}},
    // 1.953125 px is a quarter of a decibel on this knob: exact ties.
    {"ResonanceTiesRoundUpward", 2, 2, 0, kLButton, {{0, -1.953125, 0}, {0, 1.953125, 0.5}}},
    {"BassHundredths", 5, 11, 0.5, kLButton, {{0, 10, 0.54}}},
    {"MiddleHundredths", 6, 13, 0.5, kLButton, {{0, -10, 0.46}}},
    {"TrebleFineMode", 7, 15, 0.5, kLButton | kShift, {{0, 60, 0.54}}},
    {"DragGoesOnOutsideTheKnob", 1, 1, 50, kLButton, {{300, -30, 100}, {-40, 0, 34}}},
};

// The case name becomes the suffix of the test name, so names have to be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Panel, PanelKnobDrag, ::testing::ValuesIn(dragCases),
                         [](const auto& info) { return info.param.name; });

// The sliders the panel can change, with the values a fresh instance has.
const std::map<int, double> panelDefaults{{1, 50},   {2, 0},    {3, 1},    {4, 9}, {5, 1},
                                          {11, 0.5}, {13, 0.5}, {15, 0.5}, {16, 0}};

struct HitCase {
    double x, y;
    int captured;  // the slider that the click captures, 0 for none
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

// Each case starts from a fresh panel, so a slider that differs from its default afterwards was
// moved by this one click.
class PanelHitAreas : public PanelTest, public ::testing::WithParamInterface<HitCase> {};

// Press, travel over knob 4 and beyond, release: only the captured control
// changes, whatever the mouse passes over.
TEST_P(PanelHitAreas, OneClickCapturesAtMostOneControl) {
    const HitCase& c = GetParam();
    Down(c.x, c.y);
    // Knob 4 lies under the mouse from here to the release. If capture passed to whatever is under
    // the pointer, slider 4 would leave 9 and the loop below would report it.
    Move(KnobCentreX(4), KnobCentreY);
    Move(KnobCentreX(4), KnobCentreY - 60);
    Up(KnobCentreX(4), KnobCentreY - 60);
    for (const auto& [number, value] : panelDefaults) {
        if (number == c.captured)
            EXPECT_NE(slider(number), value) << "slider " << number << " was captured";
        else
            EXPECT_EQ(slider(number), value) << "slider " << number << " was not captured";
    }
}

// The points sit on the edges of the areas. Left and top edges belong to an area, right and bottom
// ones do not: knob 1 takes x from 88 to below 152 and y from 160 to below 240, so (152, 200) is
// already knob 2 and (120, 240) is nothing. The switch, slider 5, likewise takes x from 600 to
// below 652 and y from 160 to below 228.
INSTANTIATE_TEST_SUITE_P(Panel, PanelHitAreas,
                         ::testing::Values(HitCase{50, 50, 0}, HitCase{88, 160, 1}, HitCase{151.5, 239.5, 1},
                                           HitCase{87, 200, 0}, HitCase{120, 240, 0}, HitCase{152, 200, 2},
                                           HitCase{599, 239, 16}, HitCase{600, 160, 5}, HitCase{651, 227, 5},
                                           HitCase{652, 200, 0}, HitCase{626, 228, 0}, HitCase{700, 260, 0}));

TEST_F(PanelTest, RightClickSetsTheDefaultOnceWhileHeld) {
    // Starts away from the default of 50, so that the reset is visible.
    SetSlider(1, 10);
    Down(KnobCentreX(1), KnobCentreY, kRButton);
    EXPECT_EQ(slider(1), 50);
    EXPECT_EQ(effect().hpCutoffHz, 639) << "the coefficients follow at once";

    // Markers that a second default or coefficient update would overwrite.
    slider(1) = 20;
    effect().hpCutoffHz = -1;
    // The button stays down through a pass without movement and a move of 3 px. Code that acted on
    // the held button, rather than on the press, would write 50 again in one of them.
    Pass();
    Move(KnobCentreX(1) + 3, KnobCentreY);
    EXPECT_EQ(slider(1), 20);
    EXPECT_EQ(effect().hpCutoffHz, -1);
    Up(KnobCentreX(1), KnobCentreY);
}

TEST_F(PanelTest, RightClickResetsAnotherKnobDuringADrag) {
    SetSlider(16, -12);
    Down(KnobCentreX(4), KnobCentreY);
    Move(KnobCentreX(8), KnobCentreY);
    // Both button bits are set because the left button is still holding knob 4 when the right one
    // goes down. The event goes to the frame directly and the pass follows by hand.
    frame().mouseDown(At(KnobCentreX(8), KnobCentreY), kLButton | kRButton);
    Pass();
    EXPECT_EQ(slider(16), 0) << "the knob under the mouse takes its default";
    // The 256 px would add 5.12 to 9, so the result is the clamped top value.
    EXPECT_EQ(slider(4), 10) << "the dragged knob still follows: 256 px right from 9";
}

enum class Button { LeftDown, RightDown, Up, Hold };

struct SwitchStep {
    Button button;
    double expected;
};

// The switch starts at 1. A left press toggles it at the press, not at the release. A right press
// sets it to 1 instead of toggling, which the last step shows by pressing again while it is
// already on.
TEST_F(PanelTest, SwitchTogglesOncePerClickAndRightClickTurnsItOn) {
    const std::vector<SwitchStep> steps{
        {Button::LeftDown, 0},  {Button::Hold, 0}, {Button::Hold, 0},     {Button::Up, 0},
        {Button::LeftDown, 1},  {Button::Up, 1},   {Button::LeftDown, 0}, {Button::Up, 0},
        {Button::RightDown, 1}, {Button::Hold, 1}, {Button::Up, 1},       {Button::RightDown, 1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i].button) {
        case Button::LeftDown:
            Down(SwitchX, SwitchY, kLButton);
            break;
        case Button::RightDown:
            Down(SwitchX, SwitchY, kRButton);
            break;
        case Button::Up:
            Up(SwitchX, SwitchY);
            break;
        case Button::Hold:
            // The mouse travels as it would in a knob drag, and the switch has to ignore that.
            Move(SwitchX + 10, SwitchY - 30);
            break;
        }
        EXPECT_EQ(slider(5), steps[i].expected) << "step " << i;
    }
}

// The drag is kept in the effect's variables, not in the editor's view, so closing the editor does
// not lose it. Travel after reopening still counts from the original click at 9: 50 px up gives 10
// and 50 px down gives 8.
TEST_F(PanelTest, ADragGoesOnAcrossEditorCloseAndOpenUntilMouseUp) {
    Down(KnobCentreX(4), KnobCentreY);
    CloseEditor();
    OpenEditor();
    Move(KnobCentreX(4), KnobCentreY - 50);
    EXPECT_EQ(slider(4), 10);
    Move(KnobCentreX(4), KnobCentreY - 25);
    EXPECT_EQ(slider(4), 10) << "9 + 25 * 5 / 250 rounds up to 10";
    Move(KnobCentreX(4), KnobCentreY + 50);
    EXPECT_EQ(slider(4), 8);
    Up(KnobCentreX(4), KnobCentreY + 50);
    Move(KnobCentreX(4), KnobCentreY - 100);
    EXPECT_EQ(slider(4), 8);
}

TEST_F(PanelTest, AResetEndsTheDrag) {
    Down(KnobCentreX(4), KnobCentreY);
    {
        // DoReset is called directly here, not through the host, so the test takes the adapter's
        // runtime mutex itself and holds it for this block alone.
        std::lock_guard lock(adapter().RuntimeMutex());
        effect().DoReset();
    }
    // Compared with a freshly constructed set of variables instead of literals, so the test still
    // holds if an initial value changes. Index 3 is knob 4, as the array counts from zero.
    const PreampVariables cleared{};
    EXPECT_EQ(effect().dragLock, cleared.dragLock);
    EXPECT_EQ(effect().heldLeft, cleared.heldLeft);
    EXPECT_EQ(effect().downY, cleared.downY);
    EXPECT_EQ(effect().knobDrags[3].dragging, cleared.knobDrags[3].dragging);
    EXPECT_EQ(effect().knobDrags[3].dragStart, cleared.knobDrags[3].dragStart);
}

using Coefficient = double PreampVariables::*;

struct SoundCase {
    int knob;
    int slider;
    // A pointer to member, so that one test body can read a different coefficient for each case
    // with .* on the effect.
    Coefficient coefficient;
    const char* name;
};

class PanelSound : public PanelTest, public ::testing::WithParamInterface<SoundCase> {};

// The coefficient after a drag is the one a host parameter change to the
// same slider values would give.
TEST_P(PanelSound, ADragReachesTheCoefficients) {
    const SoundCase& c = GetParam();
    const double before = effect().*c.coefficient;
    Down(KnobCentreX(c.knob), KnobCentreY);
    // Downward, because Gain already stands at its top of 1 and an upward drag would be clamped
    // without changing anything.
    Move(KnobCentreX(c.knob), KnobCentreY + 40);
    // Stops the test if the slider did not move, since the comparison below would then prove
    // nothing about the drag.
    ASSERT_NE(slider(c.slider), panelDefaults.at(c.slider));
    EXPECT_NE(effect().*c.coefficient, before) << c.name;

    HostedEffect fromHost(44100);
    // All sliders are copied, not just the dragged one, as a coefficient may depend on several.
    // Both sides then compute from identical inputs, which is why exact equality can be asked for.
    fromHost.effect().SliderValues = effect().SliderValues;
    fromHost.effect().DoSlider();
    EXPECT_EQ(effect().*c.coefficient, fromHost.effect().*c.coefficient) << c.name;
}

// Knob 4 has no entry here; its slider values are covered by the drag cases.
INSTANTIATE_TEST_SUITE_P(Panel, PanelSound,
                         ::testing::Values(SoundCase{1, 1, &PreampVariables::hpCutoffHz, "hpCutoffHz"},
                                           SoundCase{2, 2, &PreampVariables::hpDamping, "hpDamping"},
                                           SoundCase{3, 3, &PreampVariables::drive, "drive"},
                                           SoundCase{5, 11, &PreampVariables::bassPos, "bassPos"},
                                           SoundCase{6, 13, &PreampVariables::toneB0, "toneB0"},
                                           SoundCase{7, 15, &PreampVariables::toneB1, "toneB1"},
                                           SoundCase{8, 16, &PreampVariables::outputGain, "outputGain"}));

// Peak output of a short constant input block.
float OutputPeak(HostedEffect& hosted) {
    // The input is the same on both channels, and the peak is taken from the left output alone.
    std::vector<float> left(256, 0.25f), right(256, 0.25f), outLeft(256), outRight(256);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    hosted.process(inputs, outputs, 256);
    float peak = 0;
    for (float sample : outLeft) peak = std::max(peak, std::fabs(sample));
    return peak;
}

TEST_F(PanelTest, TheSwitchMutesTheAudio) {
    // Sound before the click shows that the silence after it comes from the switch. The second
    // check wants exact zeros over the whole block, so even a short fade would fail it.
    EXPECT_GT(OutputPeak(hosted), 0.0f);
    Down(SwitchX, SwitchY);
    Up(SwitchX, SwitchY);
    EXPECT_EQ(OutputPeak(hosted), 0.0f);
}

}  // namespace
