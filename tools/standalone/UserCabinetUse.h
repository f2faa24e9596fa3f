// SPDX-License-Identifier: GPL-3.0-or-later
// grombler's cabinet is the instance's own: a response from a file becomes
// the user's cabinet (PreampInstance::UseUserCabinet), chosen as the panel's
// menu chooses it, so that the live program plays it as the plug-ins and
// grombler-render do. From the main thread, while audio runs or before.
#pragma once

#include "effect/PreampInstance.h"

#include <string>
#include <vector>

// Hands the instance the cabinet and chooses it (Cabinet on, Cabinet Type
// User; taken by the next block). Empty on success, otherwise why not
// (nothing changed).
std::string PlayUserCabinet(PreampInstance& instance, UserCabinet cabinet);

// Turns the cabinet off where it plays the user's; a factory cabinet chosen
// on the panel since plays on.
void StopUserCabinet(PreampInstance& instance);

// The instance's state as grombler's settings keep it: without the user's
// cabinet, which comes back from its file (the settings keep its path).
std::vector<unsigned char> StateForSettings(PreampInstance& instance);
