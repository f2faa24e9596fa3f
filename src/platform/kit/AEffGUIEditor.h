// SPDX-License-Identifier: GPL-3.0-or-later
// Editor base built on the kit: answers the host's rectangle request from
// rect (valid before the first open) and keeps the frame of the open editor.
// Derived editors create the frame in open() and release it in close().
#pragma once

#include "platform/vst2/AEffEditor.h"

class CFrame;

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}
    // Releases a frame that is still open.
    ~AEffGUIEditor() override;

    bool getRect(vst2::ERect** rectOut) override;
    bool open(void* parentWindow) override;
    void close() override;
    // Lets the frame handle its events and carry out pending redraws.
    void idle() override;
    // Keys the host passes on reach the frame's views as the window's own do.
    bool keyDown(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) override;
    bool keyUp(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) override;

    CFrame* getFrame() const { return frame; }

protected:
    vst2::ERect rect{};
    CFrame* frame = nullptr;
};
