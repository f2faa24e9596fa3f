// The preamp hosted with the recording host, its editor opened at a scale the
// host asks for, the user's settings in a scratch folder and the desktop's
// scale left out. Mouse events take panel pixel positions and reach the frame
// in device pixels, as a window sends them; each is followed by a drawing pass.
#pragma once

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

#include <cstddef>
#include <map>

inline std::int32_t scaleClockNow = 0;
inline std::int32_t ScaleClock() { return scaleClockNow; }

inline constexpr vst2::Int32 PanelScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
inline constexpr vst2::IntPtr PanelScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';

// Knob n (1..8) in panel pixels, and the slider it moves.
inline double KnobX(int knob) { return 120.0 + 64.0 * (knob - 1); }
inline constexpr double KnobY = 200.0;
inline const std::map<int, int> knobSliders{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 11}, {6, 13}, {7, 15}, {8, 16}};
inline const std::map<int, double> sliderDefaults{{1, 50},   {2, 0},    {3, 1},    {4, 9}, {5, 1},
                                                  {11, 0.5}, {13, 0.5}, {15, 0.5}, {16, 0}};

class ScaledPanel : public ::testing::Test {
protected:
    void SetUp() override {
        scaleClockNow = 1000;
        SetProcessClockSource(ScaleClock);
        hosted.start(44100);
        editor().getWindow().SetScaleSettingFile(scratch / "panel.conf");
        editor().getWindow().SetSystemScaleEnabled(false);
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
    // Mouse events at panel pixel positions (below the bar), sent as the
    // window sends them: in device pixels.
    CPoint Device(double x, double y) {
        const double top = editor().getWindow().PanelTop();
        return CPoint(x * frame().getScale(), (y + top) * frame().getScale());
    }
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
