// SPDX-License-Identifier: GPL-3.0-or-later
// What the user asked for, read from the command line with CLI11.
#pragma once

#include "OutputFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::vector<std::filesystem::path> inputs;  // none: the built-in demo riff
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> outputDirectory;  // batch: DIR/<name>.<ext> per input
    std::optional<std::filesystem::path> plugin;           // none: our own plug-in
    std::vector<std::string> parameters;                   // NAME=VALUE
    bool listParameters = false;
    bool info = false;
    std::optional<std::filesystem::path> savePreset;
    std::optional<std::filesystem::path> loadPreset;
    std::optional<std::string> factoryPreset;  // a name from the factory bank
    bool listPresets = false;
    bool compensateLatency = false;
    double tailSeconds = 0.0;
    int blockSize = 512;
    bool doublePrecision = false;
    SampleType sampleType = SampleType::SameAsInput;
    std::string container;              // empty: chosen by the output's extension
    std::optional<int> channel;         // zero-based input channel
    std::optional<int> outputChannels;  // none: as many as the input has
    std::optional<std::filesystem::path> impulseResponse;
    bool dry = false;
    bool keepGoing = false;
    bool salvage = false;  // render what a damaged input holds before the damage
    bool quiet = false;    // errors only: no summary, warning or progress
};

// Parses argv. Answers the exit code when the program should stop at once:
// 0 after --help or --version, 2 after a malformed command line (with one
// line on stderr).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& commandLine);
