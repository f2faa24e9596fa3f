// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/COrvelEditor.h"

COrvelEditor::COrvelEditor(AudioEffect* effect, EditorClient* client, std::int32_t width, std::int32_t height)
    : AEffGUIEditor(effect), window(client, width, height) {
    // Answered to the host from the start, also before the first open.
    rect = vst2::ERect{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

bool COrvelEditor::getRect(vst2::ERect** rectOut) {
    window.RefreshScale();
    rect = vst2::ERect{0, 0, static_cast<std::int16_t>(window.DeviceHeight()),
                       static_cast<std::int16_t>(window.DeviceWidth())};
    return AEffGUIEditor::getRect(rectOut);
}

// The window owns the frame; the base class must not release it again.
COrvelEditor::~COrvelEditor() { frame = nullptr; }

bool COrvelEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    if (!window.OpenIn(parentWindow)) {
        close();
        return false;
    }
    frame = window.Frame();
    return true;
}

void COrvelEditor::close() {
    frame = nullptr;
    AEffGUIEditor::close();
    window.Close();
}

void COrvelEditor::idle() { window.Idle(); }
