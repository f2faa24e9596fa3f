// SPDX-License-Identifier: GPL-3.0-or-later
#include "lv2/ui/CLv2Ui.h"

#include <cstring>

#include "effect/HostParameters.h"
#include "lv2/Lv2Identity.h"
#include "platform/kit/x11/HostToolkitScale.h"

namespace lv2glue {

namespace {

// The control port of the parameter with a host id.
std::uint32_t PortOf(std::uint32_t id) {
    // A host id is not a table position; the distance from the start of the table is. The id must
    // therefore belong to a parameter in the table.
    return ControlPort(static_cast<std::uint32_t>(ParameterWithId(id) - PreampParameters.data()));
}

}  // namespace

// Either touch or resize may be null when the host lacks that feature; write is called unchecked
// and must be valid.
CLv2Ui::CLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch,
               const LV2UI_Resize* resize)
    : write(write), controller(controller), touch(touch), resize(resize), panel(*this) {}

bool CLv2Ui::Open(void* parentWindow) {
    if (!panel.Window().OpenIn(parentWindow)) return false;
    // The device size is asked for once the window is open. The result is ignored: a host that
    // cannot resize still gets a working panel.
    PanelResize(panel.Window().DeviceWidth(), panel.Window().DeviceHeight());
    return true;
}

LV2UI_Widget CLv2Ui::Widget() {
    const std::uintptr_t window = panel.Window().NativeWindow();
    return window != 0 ? reinterpret_cast<LV2UI_Widget>(window) : nullptr;
}

void CLv2Ui::PortEvent(std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format, const void* buffer) {
    // Format 0 means a plain float. The port check must come before ControlOfPort, which gives no
    // meaningful position for audio or latency ports.
    if (format != 0 || !IsControlPort(port) || buffer == nullptr || bufferSize < sizeof(float)) return;
    float value;
    // Copied, because the host's untyped buffer promises no alignment.
    std::memcpy(&value, buffer, sizeof value);
    panel.SetParameter(PreampParameters[ControlOfPort(port)].id, value);
}

int CLv2Ui::HostIdle() {
    panel.Window().Idle();
    // Zero tells the host to keep calling.
    return 0;
}

void CLv2Ui::PanelBeginEdit(std::uint32_t id) {
    if (touch != nullptr) touch->touch(touch->handle, PortOf(id), true);
}

void CLv2Ui::PanelEdit(std::uint32_t id, double value) {
    // Ports carry floats, so the size passed must be that of the narrowed value.
    const float portValue = static_cast<float>(value);
    write(controller, PortOf(id), sizeof portValue, 0, &portValue);
}

void CLv2Ui::PanelEndEdit(std::uint32_t id) {
    if (touch != nullptr) touch->touch(touch->handle, PortOf(id), false);
}

// ui:resize answers 0 for success. The size is in the host's pixels, as the
// window's size hints are (a GTK 3 host scales both by GDK_SCALE).
bool CLv2Ui::PanelResize(std::int32_t width, std::int32_t height) {
    const int hostScale = HostToolkitScale();
    return resize != nullptr &&
           resize->ui_resize(resize->handle, ToHostPixels(width, hostScale), ToHostPixels(height, hostScale)) == 0;
}

}  // namespace lv2glue
