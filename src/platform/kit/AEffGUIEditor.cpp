// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/AEffGUIEditor.h"

#include "platform/kit/CFrame.h"
#include "platform/kit/CKeyCode.h"

// Passes the host's editor calls on to the frame while there is one; without a frame, idle does
// nothing and keys answer false. The editor holds one reference to the frame, given up in close()
// or, if the editor is still open, here.
AEffGUIEditor::~AEffGUIEditor() {
    if (frame) frame->forget();
}

// The host gets a pointer to the member itself, not a copy, so it is good only while the editor
// lives.
bool AEffGUIEditor::getRect(vst2::ERect** rectOut) {
    *rectOut = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    AEffEditor::open(parentWindow);
    return true;
}

void AEffGUIEditor::close() {
    if (frame) {
        frame->forget();
        // Cleared so that the destructor does not release the frame a second time and later idle
        // or key calls do not reach it.
        frame = nullptr;
    }
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (frame) frame->idle();
}

namespace {

CKeyCode KeyCodeOf(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) {
    CKeyCode key;
    key.character = character;
    // A key not listed here sets no virtual code, but its character still goes through.
    switch (virtualKey) {
    case vst2::vkeyUp:
        key.virt = kVirtualKeyUp;
        break;
    case vst2::vkeyDown:
        key.virt = kVirtualKeyDown;
        break;
    // Both keys give the same code, so views have one to test for.
    case vst2::vkeyReturn:
    case vst2::vkeyEnter:
        key.virt = kVirtualKeyReturn;
        break;
    case vst2::vkeyEscape:
        key.virt = kVirtualKeyEscape;
        break;
    case vst2::vkeyBack:
        // Typed text takes it as the character a window gives for it.
        key.character = '\b';
        break;
    default:
        break;
    }
    // Each flag is translated by itself, so Shift held with Control sets both.
    if (modifiers & vst2::keyModifierShift) key.modifier |= kModifierShift;
    if (modifiers & vst2::keyModifierAlternate) key.modifier |= kModifierAlternate;
    if (modifiers & vst2::keyModifierCommand) key.modifier |= kModifierCommand;
    if (modifiers & vst2::keyModifierControl) key.modifier |= kModifierControl;
    return key;
}

}  // namespace

bool AEffGUIEditor::keyDown(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) {
    return frame && frame->keyDown(KeyCodeOf(character, virtualKey, modifiers));
}

bool AEffGUIEditor::keyUp(vst2::Int32 character, vst2::Int32 virtualKey, vst2::Int32 modifiers) {
    return frame && frame->keyUp(KeyCodeOf(character, virtualKey, modifiers));
}
