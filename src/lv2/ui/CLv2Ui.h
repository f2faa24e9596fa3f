// The X11 UI of the LV2 plug-in: the same panel as the VST 2.x editor,
// drawn by the effect's drawing section in a child of the host's window.
// The UI keeps a copy of the effect of its own, whose sliders follow the
// host's control ports; what the panel changes in that copy goes to the host
// through the UI's write function, inside a touch gesture where the host
// offers one. It needs no access to the plug-in instance, so it works with
// hosts that run UIs apart from the DSP.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include <lv2/ui/ui.h>

#include "editor/COrvelEditor.h"
#include "editor/EditorClient.h"
#include "effect/TTavrinEffect.h"
#include "lv2/Lv2Identity.h"
#include "runtime/RuntimeHost.h"

namespace lv2glue {

class CLv2Ui final : public RuntimeHost, public EditorClient {
public:
    CLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);
    ~CLv2Ui();

    CLv2Ui(const CLv2Ui&) = delete;
    CLv2Ui& operator=(const CLv2Ui&) = delete;

    // Opens the panel in the host's window; false when it cannot be made.
    bool Open(void* parentWindow);
    // The panel's own X11 window, for the host.
    LV2UI_Widget Widget() const;

    void PortEvent(std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format, const void* buffer);
    // Lets the panel handle its window events and redraw, then reports what
    // it changed. 0 while the UI is open.
    int HostIdle();

    // RuntimeHost
    float SampleRate() override;
    void ReportLatency(std::int32_t samples) override;
    bool AskTime(std::int32_t wanted, HostTime& time) override;
    void BeginEdit(std::int32_t parameter) override;
    void AutomateParameter(std::int32_t parameter, double normalized) override;
    void EndEdit(std::int32_t parameter) override;
    bool RepaintEditor() override;
    TavrinCanvas* Canvas() override;

    // EditorClient
    std::recursive_mutex& RuntimeMutex() override;
    bool HasDrawing() override;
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
    // The panel keeps the size it opened with.
    bool RequestResize(std::int32_t width, std::int32_t height) override;
    bool ControlAt(double x, double y) override;
    // The sliders go back to their defaults in the panel's copy of the
    // effect and are written to the host's ports.
    void ResetAllToDefaults() override;

private:
    double SliderValue(std::uint32_t parameter) const;
    // Writes every slider the panel moved since the host last heard of it;
    // opens a touch gesture on it while a mouse button is held and closes
    // the gestures when the buttons are released.
    void ReportPanelEdits();

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;

    std::recursive_mutex mutex;
    TTavrinEffect effect;
    COrvelEditor editor;
    // Each slider's value as the host has it (after the slider rule).
    std::array<double, kControlCount> hostValues{};
    std::array<bool, kControlCount> touched{};
};

}  // namespace lv2glue
