// SPDX-License-Identifier: GPL-3.0-or-later
// The host's window the editor opens in, and a user at it: pointer moves,
// button presses, wheel turns, the Shift key and typed keys, as the window system
// delivers them. On Linux a private Xvfb server driven through XTest (the
// server makes real events from them, with real timestamps, grabs and
// crossings); on Windows a parent window whose child gets the mouse messages
// Windows would post.
#pragma once

#if defined(_WIN32)
#include "HostWindowWin32.h"
#else
#include "HostWindowX11.h"
#endif
