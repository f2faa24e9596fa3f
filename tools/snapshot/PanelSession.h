// One plug-in instance, opened and resumed at 44100 Hz the way a host does
// it, with its editor open on an offscreen frame. Every change is followed by
// a drawing pass, as the frame's repaint would follow it in a host.
#pragma once

#include "MouseScript.h"
#include "SliderSetting.h"

#include <filesystem>

class CFrame;
class COrvel;
class TTavrinEffect;

class PanelSession {
public:
    PanelSession();
    ~PanelSession();
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    TTavrinEffect& Effect();
    // Writes the slider value and derives the coefficients, as a host
    // parameter change would.
    void Set(const SliderSetting& setting);
    void Apply(const MouseStep& step);
    void DrawPass();
    // Throws SnapshotError when the file cannot be written.
    void WritePng(const std::filesystem::path& path);

private:
    CFrame& Frame();

    COrvel* adapter;
};
