// SPDX-License-Identifier: GPL-3.0-or-later
// A directory to use as LV2_PATH that holds our bundle and nothing else.
#pragma once

#include "ScratchDirectory.h"

#include <string>

class BundlePath {
public:
    BundlePath() { std::filesystem::create_directory_symlink(GROMBLER_LV2_BUNDLE, scratch / "Grombler.lv2"); }
    // NAME=VALUE for the environment of a program that looks for plug-ins.
    std::string variable() const { return "LV2_PATH=" + scratch.path().string(); }

private:
    ScratchDirectory scratch;
};
