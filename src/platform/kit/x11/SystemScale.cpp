// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/SystemScale.h"

#include "platform/kit/x11/X11Resources.h"

#include <X11/Xlib.h>

#include <cstdlib>

std::optional<double> SystemScale(void*) {
    // The resource database is a property of the display's root window, the
    // same whichever window the host gives.
    if (Display* display = XOpenDisplay(nullptr)) {
        const char* resources = XResourceManagerString(display);
        const std::optional<double> scale = resources ? ScaleFromXftDpi(resources) : std::nullopt;
        XCloseDisplay(display);
        if (scale) return scale;
    }
    return ScaleFromGdkScale(std::getenv("GDK_SCALE"));
}
