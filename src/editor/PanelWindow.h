// A window showing the panel that knows no plug-in format: in a host's
// window, as a top-level window of its own, or offscreen. It holds the frame,
// the panel's view and the paint surface (the runtime's canvas) while open,
// and hands drawing and input to the editor client. Every format's editor
// and the standalone program open the panel through it.
//
// Threads: every call on the UI thread. Idle lets the window handle its
// events, repaint what is marked, and then tells the client to deliver the
// edits the pass made, with no lock held.
#pragma once

#include "editor/PaintSurface.h"

#include <cstdint>
#include <string>

class CFrame;
class COrvelView;
class EditorClient;

class PanelWindow {
public:
    // The panel's size in pixels; the client is not owned.
    PanelWindow(EditorClient* client, std::int32_t width, std::int32_t height);
    // Releases an open window without calling the client.
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    // Opens the panel in parentWindow (an X11 Window id on Linux, an HWND on
    // Windows; offscreen when null); false when the window cannot be made.
    // An open window is closed first.
    bool OpenIn(void* parentWindow);
    // Opens a top-level window with the title, with room below the panel for
    // views of the caller's own (added to Frame()); false when it cannot be made.
    bool OpenTopLevel(const std::string& title, std::int32_t roomBelow = 0);
    // Closes the window; a drag the closing cuts short ends its edit.
    void Close();
    bool IsOpen() const { return frame != nullptr; }
    // The user closed a top-level window; the owner decides when to Close.
    bool CloseRequested() const;

    // Handles waiting window events, repaints what is marked, then lets the
    // client deliver the edits.
    void Idle();
    // Marks the panel for repainting; false while closed.
    bool Repaint();

    // For hosts that run the event loop: a descriptor that becomes readable
    // when events wait (X11), -1 where there is none, and how often Idle
    // should run anyway for the panel's animations and redraws.
    int EventDescriptor() const;
    static constexpr std::int32_t TimerIntervalMs = 16;

    // The window system's handle of the window (0 offscreen or closed).
    std::uintptr_t NativeWindow() const;
    CFrame* Frame() const { return frame; }
    COrvelView* View() const { return view; }
    PaintSurface& Surface() { return surface; }
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }

private:
    // Puts the panel's view into a frame just made; false (and closed) when
    // the frame has no window.
    bool Populate();

    EditorClient* client;
    PaintSurface surface;
    CFrame* frame = nullptr;
    COrvelView* view = nullptr;
    std::int32_t width;
    std::int32_t height;
};
