#include "editor/COrvelEditor.h"

#include "editor/COrvelView.h"
#include "host/COrvel.h"
#include "host/EditNoticeSender.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFrame.h"

#include <mutex>

COrvelEditor::COrvelEditor(COrvel* adapter, std::int32_t width, std::int32_t height)
    : AEffGUIEditor(adapter), adapter(adapter), width(width), height(height) {
    // Answered to the host from the start, also before the first open.
    rect = vst2::ERect{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

bool COrvelEditor::open(void* parentWindow) {
    // A second open without a close would leave the first frame behind.
    if (frame) close();
    AEffGUIEditor::open(parentWindow);
    // Decoding the panel pictures takes tens of milliseconds; done here, on
    // the editor thread and outside the instance lock, the first drawing pass
    // finds them decoded and the audio thread never waits for it.
    CBitmap::preloadResources();

    const CRect size(0.0, 0.0, width, height);
    frame = new CFrame(size, parentWindow, this);
    if (!frame->isOpen()) {
        close();
        return false;
    }
    view = new COrvelView(size, adapter);
    frame->addView(view);
    return true;
}

void COrvelEditor::close() {
    // The frame deletes the view; forgetting it here keeps a repaint request
    // that arrives while closed from reaching a deleted view.
    view = nullptr;
    const bool wasOpen = frame != nullptr;
    AEffGUIEditor::close();
    if (!wasOpen || !adapter) return;
    // The pointer is over no panel any more, and a drag the closing cut
    // short ends its gesture for the host now.
    if (const auto onMouseExit = adapter->Entries().OnMouseExit) {
        std::lock_guard lock(adapter->RuntimeMutex());
        onMouseExit(adapter);
    }
    EndEditGestures(*adapter);
}

void COrvelEditor::idle() {
    if (view && frame && adapter) {
        const auto onIdle = adapter->Entries().OnIdle;
        if (onIdle) {
            std::lock_guard lock(adapter->RuntimeMutex());
            onIdle(adapter);
        }
    }
    // Repaints outside the lock: the view locks only while it records.
    AEffGUIEditor::idle();
    // What the drawing passes changed reaches the host last, with no lock held.
    if (adapter) SendEditNotices(*adapter);
}
