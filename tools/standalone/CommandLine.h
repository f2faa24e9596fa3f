// SPDX-License-Identifier: GPL-3.0-or-later
// grombler's command line: where to connect, the cabinet, a preset to start
// from and whether to open a window.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StandaloneOptions {
    bool noGui = false;
    bool noConnect = false;
    std::optional<std::string> input;  // the port to feed our input
    std::vector<std::string> outputs;  // the ports our outputs feed (left, then right)
    std::optional<std::string> impulseResponse;
    std::optional<std::string> loadPreset;
    // A factory preset's name, as the bank spells it (checked when parsed); a
    // user preset named by --preset is loaded as its file (loadPreset).
    std::optional<std::string> preset;
};

// Answers the exit status when the program is to end at once (--help,
// --version: 0; a command line that asks for what cannot be: 2, with one
// line on stderr); nothing when it is to run.
std::optional<int> ParseStandaloneCommandLine(int argc, char** argv, StandaloneOptions& options);
