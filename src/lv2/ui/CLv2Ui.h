// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 UI of the LV2 plug-in: the preamp's panel (PreampPanel) in a child
// of the host's window. The panel follows the host's control ports; what it
// changes goes to the host through the UI's write function, inside a touch
// gesture where the host offers one. It needs no access to the plug-in
// instance, so it works with hosts that run UIs apart from the DSP.
#pragma once

#include <cstdint>

#include <lv2/ui/ui.h>

#include "panel/PreampPanel.h"

namespace lv2glue {

class CLv2Ui final : private PanelListener {
public:
    // touch and resize are the host's features, null where it offers none.
    CLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch,
           const LV2UI_Resize* resize);

    CLv2Ui(const CLv2Ui&) = delete;
    CLv2Ui& operator=(const CLv2Ui&) = delete;

    // The host's ui:scaleFactor; given before Open, the panel opens at it
    // (unless the user chose a size).
    void SetHostScale(double scale) { panel.Window().SetHostScale(scale); }
    // Opens the panel in the host's window and tells the host its size;
    // false when it cannot be made.
    bool Open(void* parentWindow);
    // The panel's own X11 window, for the host.
    LV2UI_Widget Widget();

    void PortEvent(std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format, const void* buffer);
    // Lets the panel handle its window events and redraw, then report what
    // it changed. 0 while the UI is open.
    int HostIdle();

private:
    // PanelListener: a gesture becomes touch on, port writes, touch off.
    void PanelBeginEdit(std::uint32_t id) override;
    void PanelEdit(std::uint32_t id, double value) override;
    void PanelEndEdit(std::uint32_t id) override;
    // Through ui:resize; false without it or when the host refuses.
    bool PanelResize(std::int32_t width, std::int32_t height) override;

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
    const LV2UI_Resize* resize;
    PreampPanel panel;
};

}  // namespace lv2glue
