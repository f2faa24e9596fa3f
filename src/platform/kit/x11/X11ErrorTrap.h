// SPDX-License-Identifier: GPL-3.0-or-later
// Xlib reports protocol errors to one process-wide handler whose default
// ends the process. The host owns the parent window and may destroy it
// before it closes the editor, so requests on our child window can fail at
// any time. Errors on our own display connections are counted and ignored
// here; errors on any other connection go to the handler that was there
// before.
#pragma once

#include <X11/Xlib.h>

class X11ErrorTrap {
public:
    // Traps errors on display while this lives.
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Errors seen on the display so far (call XSync first to collect them).
    int errorCount() const;

private:
    Display* display;
};
