// The preamp hosted the way a host drives it, with its editor open on the
// offscreen frame and the process clock in the test's hands. Mouse events go
// through the frame to the view, and each is followed by a host idle late
// enough for the editor's pacing to ask for a redraw: one drawing pass, as in
// a host.
#pragma once

#include "HostedEffect.h"
#include "editor/COrvelEditor.h"
#include "editor/COrvelView.h"
#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
#include "platform/os/ProcessClock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>

inline std::int32_t panelClockNow = 0;
inline std::int32_t PanelClock() { return panelClockNow; }

// Where the panel's knob n (1..8) and the switch sit, in panel pixels.
inline double KnobCentreX(int knob) { return 120.0 + 64.0 * (knob - 1); }
inline constexpr double KnobCentreY = 200.0;
inline constexpr double SwitchX = 626.0;
inline constexpr double SwitchY = 194.0;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panelClockNow = 1000;
        SetProcessClockSource(PanelClock);
        // The panel at 100 %, whatever the user or the desktop running the
        // tests chose.
        editor().getWindow().SetScaleSettingFile({});
        editor().getWindow().SetSystemScaleEnabled(false);
        OpenEditor();
    }
    void TearDown() override { SetProcessClockSource(nullptr); }

    TTavrinEffect& effect() { return hosted.effect(); }
    double& slider(int number) { return effect().SliderValues[static_cast<std::size_t>(number)]; }
    COrvel& adapter() { return hosted.adapter(); }
    COrvelEditor& editor() { return hosted.editor(); }
    CFrame& frame() { return *editor().getFrame(); }

    // Opening paints the new window once.
    void OpenEditor() {
        ASSERT_EQ(hosted.dispatch(vst2::effEditOpen), 1);
        Pass();
    }
    void CloseEditor() { hosted.dispatch(vst2::effEditClose); }

    // A slider value as a host parameter change leaves it.
    void SetSlider(int number, double value) {
        std::lock_guard lock(adapter().RuntimeMutex());
        slider(number) = value;
        effect().DoSlider();
    }

    // One host idle more than a second after the last: a redraw at any rate
    // the panel sets. Every pass leaves the rate at 1.
    void Pass() {
        panelClockNow += 1001;
        hosted.dispatch(vst2::effEditIdle);
        EXPECT_EQ(effect().GfxRate, 1.0) << "after a drawing pass";
    }
    // The panel lies below the editor's bar: a point of the panel in the
    // editor's pixels, and a pixel of the panel as the editor shows it.
    CPoint At(double x, double y) { return CPoint(x, y + editor().getWindow().PanelTop()); }
    bool PanelPixel(int x, int y, CColor& color) {
        return frame().readPixel(x, y + editor().getWindow().PanelTop(), color);
    }
    // A click (or several) that came and went between two passes: the pass
    // that sees the press leaves a high rate so that the release is seen at
    // the next idle, which is the second pass here.
    void PassAfterAQuickClick() {
        panelClockNow += 1001;
        hosted.dispatch(vst2::effEditIdle);
        EXPECT_GT(effect().GfxRate, 1.0) << "the release is still to be seen";
        Pass();
    }
    void Down(double x, double y, std::int32_t buttons = kLButton) {
        frame().mouseDown(At(x, y), buttons);
        Pass();
    }
    void Move(double x, double y) {
        frame().mouseMoved(At(x, y), 0);
        Pass();
    }
    void Up(double x, double y) {
        frame().mouseUp(At(x, y), 0);
        Pass();
    }

    HostedEffect hosted{44100};
};
