// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/AEffGUIEditor.h"

#include "platform/kit/CFrame.h"

AEffGUIEditor::~AEffGUIEditor() {
    if (frame) frame->forget();
}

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
        frame = nullptr;
    }
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (frame) frame->idle();
}
