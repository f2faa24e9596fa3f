// SPDX-License-Identifier: GPL-3.0-or-later
// The preset-discovery factory: one provider, which tells a host's preset
// browser about the factory bank (inside the library) and the user's presets
// folder (one .fxp per preset), and describes each preset there. It needs no
// instance and no state of the library: a host may scan with it in a process
// of its own, from any thread.
#pragma once

#include "clap/ClapInterface.h"

namespace clapglue {

extern const clap::PresetDiscoveryFactory PresetDiscoveryFactory;

// The plug-in id the presets name as theirs.
inline constexpr const char* PluginId = "vornak.grombler";

}  // namespace clapglue
