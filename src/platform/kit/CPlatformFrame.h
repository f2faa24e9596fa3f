// The window-system side of a CFrame: a child window in the host's window,
// or an offscreen image. It paints by asking its owner to draw the views
// into a draw context, and feeds window events back to its owner.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CRect.h"

#include <cstdint>
#include <memory>
#include <string>

class CDrawContext;
class CFrame;

class CPlatformFrame {
public:
    virtual ~CPlatformFrame() = default;

    // Handles the window events that are waiting (no blocking); events reach
    // the owner frame, which may mark areas for repainting.
    virtual void pumpEvents() = 0;
    // Draws the views inside an area in device pixels into the back buffer
    // and shows the result.
    virtual void paint(const CRect& deviceArea) = 0;
    // Gives the window and its back buffer a new size in device pixels;
    // false, keeping the old size, when that fails.
    virtual bool resize(int width, int height) = 0;

    // The pixel last painted at device pixel (x, y); false outside the frame.
    virtual bool readPixel(int x, int y, CColor& color) const = 0;
    virtual bool writePng(const std::string& utf8Path) const = 0;
    // The window system's handle of the frame's own window (an X11 Window
    // id); 0 offscreen and where a backend does not hand it out.
    virtual std::uintptr_t nativeWindow() const { return 0; }
    // A descriptor that becomes readable when window events wait, for hosts
    // that run the event loop and call back on it (X11's connection); -1
    // where there is none.
    virtual int eventDescriptor() const { return -1; }
    // Whether the user asked to close a top-level window.
    virtual bool closeRequested() const { return false; }
    // Shows or hides the window, which keeps its contents; an offscreen
    // frame has nothing to show.
    virtual void setVisible(bool /*visible*/) {}
};

// The backend of this platform: offscreen when parentWindow is null, else a
// child window in parentWindow (an X11 Window id on Linux, an HWND on
// Windows), deviceSize in device pixels. Null when the window cannot be made.
std::unique_ptr<CPlatformFrame> CreatePlatformFrame(CFrame& owner, const CRect& deviceSize, void* parentWindow);
// A top-level window of its own, with a title, that the user cannot resize;
// null when it cannot be made.
std::unique_ptr<CPlatformFrame> CreateTopLevelPlatformFrame(CFrame& owner, const CRect& deviceSize,
                                                            const std::string& title);
