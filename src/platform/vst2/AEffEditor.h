// SPDX-License-Identifier: GPL-3.0-or-later
// Base of an effect's editor as the VST 2.x dispatcher sees it: the host asks
// for the rectangle, opens the editor in its parent window, idles and closes it.
#pragma once

#include "platform/vst2/AEffect.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Points *rect at the editor's rectangle (owned by the editor); false when
    // there is none.
    virtual bool getRect(vst2::ERect** rect) {
        *rect = nullptr;
        return false;
    }
    // parentWindow is the host's window: an HWND on Windows, an X11 Window id on Linux.
    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual void idle() {}
    // A key the host passes on (effEditKeyDown/Up, see vst2::VirtualKey);
    // true when the editor used it.
    virtual bool keyDown(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) {
        (void)character, (void)virtualKey, (void)modifiers;
        return false;
    }
    virtual bool keyUp(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) {
        (void)character, (void)virtualKey, (void)modifiers;
        return false;
    }

    AudioEffect* getEffect() const { return effect; }
    void* getSystemWindow() const { return systemWindow; }

protected:
    AudioEffect* effect = nullptr;
    void* systemWindow = nullptr;
};
