// One plug-in instance, opened and resumed at 44100 Hz the way a host does
// it, with its editor open on an offscreen frame. Every change is followed by
// a drawing pass, as the frame's repaint would follow it in a host.
#pragma once

#include "EffectParameters.h"
#include "MouseScript.h"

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
    // The host's view of the parameters, as grombler-render sees them.
    // Changes through it show after the next drawing pass.
    EffectParameters Parameters();
    void Apply(const MouseStep& step);
    void DrawPass();
    // Throws SnapshotError when the file cannot be written.
    void WritePng(const std::filesystem::path& path);

private:
    CFrame& Frame();

    COrvel* adapter;
};
