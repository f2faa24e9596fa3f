// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/x11/X11ErrorTrap.h"

#include <map>
#include <mutex>

namespace {

// Shares one process-wide Xlib error handler among the traps: the first installs it, the last
// takes it out, and between them the map counts errors per trapped display. The mutex guards the
// map and the saved handler alike.
std::mutex trapMutex;
std::map<Display*, int> trappedDisplays;
XErrorHandler previousHandler = nullptr;

int trapError(Display* display, XErrorEvent* error) {
    XErrorHandler forward = nullptr;
    {
        const std::lock_guard lock(trapMutex);
        if (auto found = trappedDisplays.find(display); found != trappedDisplays.end()) {
            ++found->second;
            return 0;
        }
        // Copied under the lock but called after its release, so a forwarded handler can use a
        // trap without deadlock.
        forward = previousHandler;
    }
    return forward ? forward(display, error) : 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display(display) {
    const std::lock_guard lock(trapMutex);
    if (trappedDisplays.empty()) previousHandler = XSetErrorHandler(trapError);
    trappedDisplays[display] = 0;
}

X11ErrorTrap::~X11ErrorTrap() {
    const std::lock_guard lock(trapMutex);
    trappedDisplays.erase(display);
    if (!trappedDisplays.empty()) return;
    // Put the previous handler back unless someone replaced ours meanwhile.
    const XErrorHandler current = XSetErrorHandler(previousHandler);
    // Xlib tells the current handler only by replacing it, so a foreign one found here goes
    // straight back in.
    if (current != trapError) XSetErrorHandler(current);
    previousHandler = nullptr;
}

int X11ErrorTrap::errorCount() const {
    const std::lock_guard lock(trapMutex);
    const auto found = trappedDisplays.find(display);
    return found == trappedDisplays.end() ? 0 : found->second;
}
