// Runs a command-line program of the LV2 tool set (or our own renderer) with
// its arguments as separate words, no shell, and collects what it printed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error, interleaved
};

// environment: variables set for the program on top of the test's own.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment = {});

// A fresh directory per test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

// A directory to use as LV2_PATH that holds our bundle and nothing else.
class BundlePath {
public:
    BundlePath();
    std::string Value() const { return scratch.Path().string(); }

private:
    ScratchDirectory scratch;
};
