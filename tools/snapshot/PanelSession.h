// SPDX-License-Identifier: GPL-3.0-or-later
// One plug-in instance, opened and resumed at 44100 Hz the way a host does
// it, with its editor open on an offscreen frame at a scale the host asks for. Every change is followed by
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
    // The panel at scale device pixels per panel pixel (1 to 3), whatever
    // the user or the desktop chose.
    explicit PanelSession(double scale = 1.0);
    ~PanelSession();
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    TTavrinEffect& Effect();
    // The host's view of the parameters, as grombler-render sees them.
    // Changes through it show after the next drawing pass.
    EffectParameters Parameters();
    // Mouse positions in panel pixels, as at 100 %.
    void Apply(const MouseStep& step);
    void DrawPass();
    // Throws SnapshotError when the file cannot be written.
    void WritePng(const std::filesystem::path& path);

private:
    CFrame& Frame();

    COrvel* adapter;
};
