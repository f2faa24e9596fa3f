// SPDX-License-Identifier: GPL-3.0-or-later
// The panel scale the desktop asks for, if it says: on X11 the Xft.dpi
// resource of the root window (96 dots per inch being 100 %), then the
// GDK_SCALE variable; on Windows the DPI of the monitor the window is on.
#pragma once

#include <optional>

// parentWindow is the host's window (or null); none when the system says
// nothing or cannot be asked.
std::optional<double> SystemScale(void* parentWindow);
