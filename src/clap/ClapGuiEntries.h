// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's function tables a host reaches through get_extension: the
// embedded gui, and the timer and descriptor callbacks that drive it.
#pragma once

#include "clap/ClapInterface.h"

namespace clapglue {

extern const clap::PluginGui GuiEntries;
extern const clap::PluginTimerSupport TimerEntries;
extern const clap::PluginPosixFdSupport FdEntries;

}  // namespace clapglue
