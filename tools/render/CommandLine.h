// What the user asked for, read from the command line with CLI11.
#pragma once

#include "AudioFiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::optional<std::filesystem::path> input;  // none: the built-in demo riff
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> plugin;  // none: our own plug-in
    std::vector<std::string> parameters;          // NAME=VALUE
    bool listParameters = false;
    std::optional<std::filesystem::path> saveState;
    std::optional<std::filesystem::path> loadState;
    bool compensateLatency = false;
    int blockSize = 512;
    bool doublePrecision = false;
    SampleType sampleType = SampleType::SameAsInput;
    std::optional<int> channel;  // zero-based
    bool dry = false;
};

// Parses argv. Answers the exit code when the program should stop at once
// (after --help, or a malformed command line, with the message printed).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& commandLine);
