// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x editor: the panel window in the host's window, answering the
// host's rectangle request from the start with the panel's size at its
// scale. The editor lives as long as the
// instance; the window's frame and view only while it is open.
#pragma once

#include "editor/PanelWindow.h"
#include "platform/kit/AEffGUIEditor.h"

#include <cstdint>

class COrvelView;
class EditorClient;

class COrvelEditor : public AEffGUIEditor {
public:
    COrvelEditor(AudioEffect* effect, EditorClient* client, std::int32_t width, std::int32_t height);
    ~COrvelEditor() override;

    // The window's size in device pixels: at the scale the sources give now
    // while closed, at the size the window has while open.
    bool getRect(vst2::ERect** rectOut) override;
    // Opens the panel window in parentWindow (offscreen when null); false
    // when the window cannot be made.
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;

    // The view of the open editor; null while closed.
    COrvelView* getView() const { return window.View(); }
    PaintSurface& getSurface() { return window.Surface(); }
    PanelWindow& getWindow() { return window; }
    std::int32_t getWidth() const { return window.Width(); }
    std::int32_t getHeight() const { return window.Height(); }

private:
    PanelWindow window;
};
