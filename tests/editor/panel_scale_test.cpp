// The panel enlarged: the host's scale request, the rectangle the host is
// told, knobs, wheel and double click hit at their scaled places with drag
// distances in panel pixels, the user's choice winning over the host and
// asking the host for the new size, and a host that refuses the new size.
#include "HostedPreamp.h"
#include "RecordingHost.h"
#include "ScratchDirectory.h"
#include "editor/COrvelEditor.h"
#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"
#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
#include "platform/os/ProcessClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <map>
#include <mutex>

namespace {

std::int32_t scaleClockNow = 0;
std::int32_t ScaleClock() { return scaleClockNow; }

constexpr vst2::Int32 PanelScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
constexpr vst2::IntPtr PanelScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';

// Knob n (1..8) in panel pixels, and the slider it moves.
double KnobX(int knob) { return 120.0 + 64.0 * (knob - 1); }
constexpr double KnobY = 200.0;
const std::map<int, int> knobSliders{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 11}, {6, 13}, {7, 15}, {8, 16}};
const std::map<int, double> sliderDefaults{{1, 50},   {2, 0},    {3, 1},    {4, 9}, {5, 1},
                                           {11, 0.5}, {13, 0.5}, {15, 0.5}, {16, 0}};

class ScaledPanel : public ::testing::Test {
protected:
    void SetUp() override {
        scaleClockNow = 1000;
        SetProcessClockSource(ScaleClock);
        hosted.start(44100);
        editor().setScaleSettingFile(scratch / "panel.conf");
        editor().setSystemScaleEnabled(false);
    }
    void TearDown() override {
        hosted.dispatch(vst2::effMainsChanged, 0, 0);
        SetProcessClockSource(nullptr);
    }

    COrvelEditor& editor() { return hosted.editor(); }
    CFrame& frame() { return *editor().getFrame(); }
    double& slider(int number) { return hosted.effect().SliderValues[static_cast<std::size_t>(number)]; }

    vst2::IntPtr HostScale(double scale) {
        return hosted.dispatch(vst2::effVendorSpecific, PanelScaleIndex, PanelScaleValue, nullptr,
                               static_cast<float>(scale));
    }
    vst2::ERect Rect() {
        vst2::ERect* rect = nullptr;
        EXPECT_EQ(hosted.dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
        return rect ? *rect : vst2::ERect{};
    }
    void Open() {
        ASSERT_EQ(hosted.dispatch(vst2::effEditOpen), 1);
        Pass();
    }
    void Pass() {
        scaleClockNow += 1001;
        hosted.dispatch(vst2::effEditIdle);
    }
    // Mouse events at panel pixel positions, sent as the window sends them:
    // in device pixels.
    CPoint Device(double x, double y) { return CPoint(x * frame().getScale(), y * frame().getScale()); }
    void Down(double x, double y, std::int32_t buttons = kLButton) {
        frame().mouseDown(Device(x, y), buttons);
        Pass();
    }
    void Move(double x, double y) {
        frame().mouseMoved(Device(x, y), 0);
        Pass();
    }
    void Up(double x, double y) {
        frame().mouseUp(Device(x, y), 0);
        Pass();
    }

    ScratchDirectory scratch;
    RecordingHost host;
    HostedPreamp hosted{RecordingHost::Callback};
};

class ScaledPanelAt : public ScaledPanel, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        ScaledPanel::SetUp();
        EXPECT_EQ(HostScale(GetParam()), 1) << "the request is understood";
        Open();
    }
};

TEST_P(ScaledPanelAt, TheHostIsToldTheScaledSize) {
    const double scale = GetParam();
    const vst2::ERect rect = Rect();
    EXPECT_EQ(rect.right - rect.left, std::lround(704 * scale));
    EXPECT_EQ(rect.bottom - rect.top, std::lround(272 * scale));
    EXPECT_EQ(frame().getDeviceWidth(), std::lround(704 * scale));
    EXPECT_EQ(frame().getDeviceHeight(), std::lround(272 * scale));
    CColor pixel;
    EXPECT_TRUE(frame().readPixel(frame().getDeviceWidth() - 1, frame().getDeviceHeight() - 1, pixel));
    EXPECT_FALSE(frame().readPixel(frame().getDeviceWidth(), 0, pixel));
    EXPECT_EQ(editor().getWidth(), 704) << "the panel keeps its own size";
}

TEST_P(ScaledPanelAt, ADragOnEachKnobCentreMovesThatKnobAlone) {
    for (const auto& [knob, number] : knobSliders) {
        SCOPED_TRACE(knob);
        for (const auto& [other, value] : sliderDefaults) slider(other) = value;
        // Gain starts at the top of its travel, the others at the bottom or between.
        const double travel = knob == 3 ? 40 : -40;
        Down(KnobX(knob), KnobY);
        Move(KnobX(knob), KnobY + travel);
        Up(KnobX(knob), KnobY + travel);
        for (const auto& [other, value] : sliderDefaults) {
            if (other == number)
                EXPECT_NE(slider(other), value) << "slider " << other << " follows its knob";
            else
                EXPECT_EQ(slider(other), value) << "slider " << other << " stays";
        }
    }
}

// Travels known from the panel at 100 %: the same panel pixels give the same
// values at every scale.
TEST_P(ScaledPanelAt, DragDistancesAreInPanelPixels) {
    Down(KnobX(1), KnobY);
    Move(KnobX(1) + 10, KnobY);
    EXPECT_DOUBLE_EQ(slider(1), 54);
    Move(KnobX(1) + 10, KnobY - 15);
    EXPECT_DOUBLE_EQ(slider(1), 60);
    Up(KnobX(1) + 10, KnobY - 15);
    Down(KnobX(4), KnobY);
    Move(KnobX(4), KnobY + 50);
    EXPECT_DOUBLE_EQ(slider(4), 8);
    Up(KnobX(4), KnobY + 50);
}

TEST_P(ScaledPanelAt, WheelAndDoubleClickReachTheKnobUnderThePointer) {
    frame().mouseWheel(Device(KnobX(4), KnobY), 1.0f, 0);
    Pass();
    EXPECT_EQ(slider(4), 10);
    slider(16) = 12;
    Down(KnobX(8), KnobY);
    Up(KnobX(8), KnobY);
    Down(KnobX(8), KnobY, kLButton | kDoubleClick);
    Up(KnobX(8), KnobY);
    EXPECT_EQ(slider(16), 0) << "a double click sets the default";
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaledPanelAt, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) { return "Percent" + std::to_string(std::lround(info.param * 100)); });

TEST_F(ScaledPanel, OutOfRangeRequestsAreBroughtIntoRange) {
    const std::map<double, double> cases{{0.5, 1.0}, {4.0, 3.0}, {-2.0, 1.0}, {NAN, 1.0}, {1.25, 1.25}};
    for (const auto& [asked, expected] : cases) {
        HostScale(1.0);
        HostScale(asked);
        EXPECT_EQ(Rect().right, std::lround(704 * expected)) << asked;
    }
}

TEST_F(ScaledPanel, OtherVendorRequestsAreNotTaken) {
    EXPECT_EQ(hosted.dispatch(vst2::effVendorSpecific, PanelScaleIndex, 0, nullptr, 2.0f), 0);
    EXPECT_EQ(hosted.dispatch(vst2::effVendorSpecific, 0, PanelScaleValue, nullptr, 2.0f), 0);
    EXPECT_EQ(Rect().right, 704);
}

TEST_F(ScaledPanel, TheUsersChoiceWinsOverTheHostAndIsRemembered) {
    { std::ofstream(scratch / "panel.conf") << "scale=250\n"; }
    HostScale(2.0);
    EXPECT_EQ(Rect().right, 1760);
    Open();
    EXPECT_EQ(frame().getScale(), 2.5);

    editor().chooseScale(1.5);
    EXPECT_EQ(frame().getScale(), 1.5);
    std::ifstream saved(scratch / "panel.conf");
    std::string line;
    std::getline(saved, line);
    EXPECT_EQ(line, "scale=150");
}

TEST_F(ScaledPanel, AChangeWhileOpenAsksTheHostForTheNewSize) {
    Open();
    ASSERT_EQ(frame().getScale(), 1.0);
    HostScale(2.0);
    ASSERT_EQ(host.sizeRequests.size(), 1u);
    EXPECT_EQ(host.sizeRequests[0].width, 1408);
    EXPECT_EQ(host.sizeRequests[0].height, 544);
    EXPECT_EQ(frame().getScale(), 2.0);
    EXPECT_EQ(Rect().bottom, 544);
    HostScale(2.0);
    EXPECT_EQ(host.sizeRequests.size(), 1u) << "no request when nothing changes";

    // The panel works at the new size.
    Down(KnobX(4), KnobY);
    Move(KnobX(4), KnobY - 50);
    Up(KnobX(4), KnobY - 50);
    EXPECT_EQ(slider(4), 10);
}

TEST_F(ScaledPanel, AHostThatRefusesKeepsTheSizeItHasAndThePanelWorks) {
    Open();
    host.sizeWindowAnswer = 0;
    editor().chooseScale(2.0);
    ASSERT_EQ(host.sizeRequests.size(), 1u);
    EXPECT_EQ(frame().getScale(), 1.0);
    EXPECT_EQ(frame().getDeviceWidth(), 704);
    EXPECT_EQ(Rect().right, 704) << "the host is told the size the window has";

    Down(KnobX(4), KnobY);
    Move(KnobX(4), KnobY - 50);
    Up(KnobX(4), KnobY - 50);
    EXPECT_EQ(slider(4), 10);

    // The choice is remembered all the same: the next editor opens with it.
    hosted.dispatch(vst2::effEditClose);
    EXPECT_EQ(Rect().right, 1408);
}

}  // namespace
