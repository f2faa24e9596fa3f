#include "editor/COrvelEditor.h"

#include "editor/COrvelView.h"
#include "editor/EditorClient.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFrame.h"

COrvelEditor::COrvelEditor(AudioEffect* effect, EditorClient* client, std::int32_t width, std::int32_t height)
    : AEffGUIEditor(effect), client(client), width(width), height(height) {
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
    view = new COrvelView(size, client, surface);
    frame->addView(view);
    return true;
}

void COrvelEditor::close() {
    // The frame deletes the view; forgetting it here keeps a repaint request
    // that arrives while closed from reaching a deleted view.
    view = nullptr;
    const bool wasOpen = frame != nullptr;
    AEffGUIEditor::close();
    if (!wasOpen || !client) return;
    // The pointer is over no panel any more, and a drag the closing cut
    // short ends its edit for the host now.
    client->MouseExit();
    client->EndEdits();
}

void COrvelEditor::idle() {
    if (view && frame && client) client->Idle();
    // Repaints outside the lock: the view locks only while it records.
    AEffGUIEditor::idle();
    // What the drawing passes changed reaches the host last, with no lock held.
    if (client) client->SendEditNotices();
}
