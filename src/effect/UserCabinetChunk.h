// SPDX-License-Identifier: GPL-3.0-or-later
// A state made to play a user's cabinet: what a session that holds the
// response saves, so that a host which only speaks the state (grombler-render
// through the binary interface) plays it with the plug-in's own cabinet.
#pragma once

#include "effect/UserCabinet.h"

#include <span>
#include <vector>

// The state's settings alone, any cabinet after them dropped. A state shorter
// than the settings comes back as it was.
std::vector<unsigned char> StateSettingsOnly(std::span<const unsigned char> state);

// The state's settings (any cabinet it held dropped) with Cabinet on, Cabinet
// Type the user's option, and the cabinet (which UserCabinetProblem passes)
// after them. A state shorter than the settings comes back as it was.
std::vector<unsigned char> StatePlayingUserCabinet(std::span<const unsigned char> state, const UserCabinet& cabinet);
