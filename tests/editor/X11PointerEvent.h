// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer event for a window of a private X server, as a user's would
// arrive: a button (the first unless told) pressed or released, or the
// pointer moved with the given button state, at window coordinates.
#pragma once

#include <X11/Xlib.h>

inline void SendPointerEvent(Display* display, Window window, int type, int x, int y, unsigned int state,
                             unsigned int button = Button1) {
    XEvent event{};
    if (type == MotionNotify) {
        event.xmotion = XMotionEvent{};
        event.xmotion.type = MotionNotify;
        event.xmotion.display = display;
        event.xmotion.window = window;
        event.xmotion.root = DefaultRootWindow(display);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.state = state;
        event.xmotion.same_screen = True;
    } else {
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = button;
        event.xbutton.state = state;
        event.xbutton.same_screen = True;
    }
    const long mask = type == MotionNotify ? PointerMotionMask | ButtonMotionMask
                                           : (type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    XSendEvent(display, window, False, mask, &event);
    XFlush(display);
}
