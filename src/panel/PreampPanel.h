// SPDX-License-Identifier: GPL-3.0-or-later
// The preamp's panel for any format's UI and for the standalone program: the
// panel window on a copy of the effect of its own, whose parameters follow
// what the host says (SetParameter) and whose edits go back to the host as
// gestures (PanelListener), delivered after the panel's lock is released. It
// needs no access to the processing instance, so it also works for hosts that
// run the UI apart from the audio side.
//
// Threads: everything on the UI thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "editor/EditorClient.h"
#include "editor/PanelWindow.h"
#include "effect/TTavrinEffect.h"
#include "panel/CabinetLoader.h"
#include "runtime/PanelHost.h"
#include "runtime/RuntimeHost.h"

// Where the panel's edits go: a gesture on a parameter (by its host id) is
// PanelBeginEdit, any number of PanelEdit with the new value in the
// parameter's own units, then PanelEndEdit. Called with no lock held.
class PanelListener {
public:
    virtual void PanelBeginEdit(std::uint32_t id) = 0;
    virtual void PanelEdit(std::uint32_t id, double value) = 0;
    virtual void PanelEndEdit(std::uint32_t id) = 0;
    // The panel's scale changed: the host is asked to give its window this
    // size in device pixels; false when it refuses or cannot.
    virtual bool PanelResize(std::int32_t width, std::int32_t height) = 0;
    // Where a user's impulse response goes: the processing instance's
    // loader, or null where this UI cannot reach the instance (the menu then
    // says so).
    virtual CabinetLoader* PanelCabinetLoader() { return nullptr; }

protected:
    ~PanelListener() = default;
};

class PreampPanel final : private RuntimeHost, private PanelHost, public EditorClient {
public:
    explicit PreampPanel(PanelListener& listener);
    ~PreampPanel();
    PreampPanel(const PreampPanel&) = delete;
    PreampPanel& operator=(const PreampPanel&) = delete;

    // Opens, drives and closes the panel's window (see PanelWindow).
    PanelWindow& Window() { return window; }
    const PanelWindow& Window() const { return window; }

    // The host set a parameter (its own units): the panel shows it. False for
    // an id no parameter has.
    bool SetParameter(std::uint32_t id, double value);
    // The value the panel holds for a parameter; 0 for an unknown id.
    double Parameter(std::uint32_t id);

    // EditorClient
    std::recursive_mutex& RuntimeMutex() override { return mutex; }
    bool HasDrawing() override { return true; }
    void DrawLocked(double width, double height) override;
    void Idle() override;
    void MouseDown(double x, double y, std::int32_t buttons) override;
    void MouseUp(double x, double y) override;
    void MouseMove(double x, double y) override;
    void MouseWheel(double x, double y, double notches, std::int32_t buttons) override;
    void MouseExit() override;
    void KeyDown(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) override;
    void KeyUp(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) override;
    void SendEditNotices() override;
    void EndEdits() override;
    bool RequestResize(std::int32_t width, std::int32_t height) override;
    bool ControlAt(double x, double y) override;
    void ResetAllToDefaults() override;

private:
    // RuntimeHost: the copy processes no audio and asks the host nothing.
    float SampleRate() override;
    void ReportLatency(std::int32_t samples) override;
    bool AskTime(std::int32_t wanted, HostTime& time) override;
    // PanelHost: gestures become listener calls; redraws and the canvas are
    // the window's.
    void BeginEdit(std::int32_t parameter) override;
    void AutomateParameter(std::int32_t parameter, double normalized) override;
    void EndEdit(std::int32_t parameter) override;
    bool RepaintEditor() override;
    TavrinCanvas* Canvas() override;

    PanelListener& listener;
    std::recursive_mutex mutex;
    TTavrinEffect effect;
    PanelWindow window;
};
