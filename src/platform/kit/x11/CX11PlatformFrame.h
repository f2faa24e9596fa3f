// SPDX-License-Identifier: GPL-3.0-or-later
// A child window in the host's X11 window, on a display connection of its
// own. Events are handled when the host idles the editor (no thread); views
// are drawn into an image first and then copied to the window.
#pragma once

#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/posix/CCairoCanvas.h"
#include "platform/kit/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <memory>

class CX11PlatformFrame : public CPlatformFrame {
public:
    // Null when there is no display or the parent window is not usable;
    // size in device pixels.
    static std::unique_ptr<CX11PlatformFrame> create(CFrame& owner, const CRect& size, Window parent);
    // A top-level window with a title and a fixed size; null without a display.
    static std::unique_ptr<CX11PlatformFrame> createTopLevel(CFrame& owner, const CRect& size,
                                                             const std::string& title);
    ~CX11PlatformFrame() override;

    void pumpEvents() override;
    void paint(const CRect& area) override;
    bool resize(int width, int height) override;
    bool readPixel(int x, int y, CColor& color) const override { return canvas.readPixel(x, y, color); }
    bool writePng(const std::string& utf8Path) const override { return canvas.writePng(utf8Path); }

    Window getWindow() const { return window; }
    std::uintptr_t nativeWindow() const override { return window; }
    int eventDescriptor() const override { return ConnectionNumber(display); }
    bool closeRequested() const override { return closeWanted; }
    void setVisible(bool visible) override;

private:
    static constexpr long FrameEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                        LeaveWindowMask | KeyPressMask | KeyReleaseMask;
    // Xlib's calls once the connection is gone; returning leaves the program running.
    static int reportLostConnection(Display* display);
    static void connectionLost(Display* display, void* frame);
    // The window in parent (the root window for a top-level one), or null;
    // its size hints in pixels of hostScale device pixels.
    static std::unique_ptr<CX11PlatformFrame> createIn(CFrame& owner, const CRect& size, Display* display,
                                                       Window parent, int hostScale);
    CX11PlatformFrame(CFrame& owner, Display* display, std::unique_ptr<X11ErrorTrap> errorTrap, Window window,
                      int width, int height, int hostScale);
    void handle(XEvent& event);
    void handleButton(const XButtonEvent& button, bool press);
    void handleLeave(const XCrossingEvent& crossing);
    // The host gave the window another size than the panel's: it takes the
    // panel's back.
    void keepSize(const XConfigureEvent& configure);
    // Whether a press of Button1 completes a double click.
    bool isDoubleClick(const XButtonEvent& button);
    void takeFocus(Time when);
    // Copies the area of the back buffer to the window.
    void show(int left, int top, int width, int height);

    CFrame& owner;
    Display* display;
    std::unique_ptr<X11ErrorTrap> errorTrap;
    Window window;
    CCairoCanvas canvas;
    // Device pixels per pixel of the size hints (see HostToolkitScale.h).
    int hostScale;
    GC gc;
    Visual* visual;
    int depth;
    // Buttons pressed in this window and not yet released here.
    std::int32_t pressedButtons = 0;
    // The last press of Button1 that did not complete a double click.
    Time lastPressTime = CurrentTime;
    // The window manager's close message, for a top-level window.
    Atom deleteWindow = None;
    bool closeWanted = false;
    bool displayLost = false;  // nothing more is asked of the connection
    int lastPressX = 0;
    int lastPressY = 0;
};
