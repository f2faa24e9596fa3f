// The panel enlarged: the host's scale request, the rectangle the host is
// told, knobs, wheel and double click hit at their scaled places with drag
// distances in panel pixels, the user's choice winning over the host and
// asking the host for the new size, and a host that refuses the new size.
#include "panel_TestScaledPanel.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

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
    // The bar above the panel is part of the editor.
    EXPECT_EQ(rect.bottom - rect.top, std::lround((32 + 272) * scale));
    EXPECT_EQ(frame().getDeviceWidth(), std::lround(704 * scale));
    EXPECT_EQ(frame().getDeviceHeight(), std::lround((32 + 272) * scale));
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

    editor().getWindow().ChooseScale(1.5);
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
    EXPECT_EQ(host.sizeRequests[0].height, 608) << "the bar and the panel";
    EXPECT_EQ(frame().getScale(), 2.0);
    EXPECT_EQ(Rect().bottom, 608);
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
    editor().getWindow().ChooseScale(2.0);
    ASSERT_EQ(host.sizeRequests.size(), 1u);
    EXPECT_EQ(frame().getScale(), 1.0);
    EXPECT_EQ(frame().getDeviceWidth(), 704);
    EXPECT_EQ(Rect().right, 704) << "the host is told the size the window has";

    Down(KnobX(4), KnobY);
    Move(KnobX(4), KnobY - 50);
    Up(KnobX(4), KnobY - 50);
    EXPECT_EQ(slider(4), 10);

    // A size the host refused is not kept: the next editor opens as this one.
    hosted.dispatch(vst2::effEditClose);
    EXPECT_EQ(Rect().right, 704);
    EXPECT_FALSE(std::filesystem::exists(scratch / "panel.conf"));
}

}  // namespace
