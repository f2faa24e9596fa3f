// SPDX-License-Identifier: GPL-3.0-or-later
// --ir through Grombler's own cabinet: the response goes into the plug-in's
// state, as a session that holds it would restore it, so that a render and
// that session are one sound to the bit. Another plug-in (or none, --dry)
// has no cabinet of its own; there RenderCabinet convolves after it.
#pragma once

#include "PluginInstance.h"
#include "effect/UserCabinet.h"

// Whether the plug-in is Grombler, which plays a user's cabinet from its state.
bool playsUserCabinets(const PluginInstance& plugin);

// The plug-in's state with Cabinet on, Cabinet Type the user's option and the
// cabinet in it. Throws RenderError when the plug-in refuses that state.
void playUserCabinet(PluginInstance& plugin, const UserCabinet& cabinet);
