// SPDX-License-Identifier: GPL-3.0-or-later
// The class version the factory and moduleinfo.json give: the project's
// version (GROMBLER_VERSION, set by the build from project(VERSION)) as
// Major.Minor.Sub.Build.
#pragma once

namespace vst3glue {

inline constexpr const char* kVersion = GROMBLER_VERSION ".0";

}  // namespace vst3glue
