#include "editor/PanelWindow.h"

#include "editor/COrvelView.h"
#include "editor/EditorClient.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFrame.h"

#include <algorithm>

PanelWindow::PanelWindow(EditorClient* client, std::int32_t width, std::int32_t height)
    : client(client), width(width), height(height) {}

// Going with its owner, the window tells the client nothing: the client may
// be half destroyed already. An owner that wants the edits ended closes first.
PanelWindow::~PanelWindow() {
    view = nullptr;
    if (frame != nullptr) frame->forget();
}

bool PanelWindow::OpenIn(void* parentWindow) {
    Close();
    // Decoding the panel pictures takes tens of milliseconds; done here, on
    // the UI thread and outside the instance lock, the first drawing pass
    // finds them decoded and the audio thread never waits for it.
    CBitmap::preloadResources();
    frame = new CFrame(CRect(0.0, 0.0, width, height), parentWindow, nullptr);
    return Populate();
}

bool PanelWindow::OpenTopLevel(const std::string& title, std::int32_t roomBelow) {
    Close();
    CBitmap::preloadResources();
    frame = new CFrame(CRect(0.0, 0.0, width, height + std::max(roomBelow, 0)), CFrame::TopLevel{title});
    return Populate();
}

bool PanelWindow::Populate() {
    if (!frame->isOpen()) {
        Close();
        return false;
    }
    view = new COrvelView(CRect(0.0, 0.0, width, height), client, surface);
    frame->addView(view);
    return true;
}

void PanelWindow::Close() {
    // The frame deletes the view; forgetting it here keeps a repaint request
    // that arrives while closed from reaching a deleted view.
    view = nullptr;
    if (frame == nullptr) return;
    frame->forget();
    frame = nullptr;
    if (!client) return;
    // The pointer is over no panel any more, and a drag the closing cut
    // short ends its edit for the host now.
    client->MouseExit();
    client->EndEdits();
}

bool PanelWindow::CloseRequested() const { return frame != nullptr && frame->isCloseRequested(); }

void PanelWindow::Idle() {
    if (view && frame && client) client->Idle();
    // Repaints outside the lock: the view locks only while it records.
    if (frame) frame->idle();
    // What the drawing passes changed reaches the host last, with no lock held.
    if (client) client->SendEditNotices();
}

bool PanelWindow::Repaint() {
    if (view == nullptr || frame == nullptr) return false;
    frame->invalidRect(view->getBounds());
    return true;
}

int PanelWindow::EventDescriptor() const { return frame ? frame->getEventDescriptor() : -1; }

std::uintptr_t PanelWindow::NativeWindow() const { return frame ? frame->getNativeWindow() : 0; }
