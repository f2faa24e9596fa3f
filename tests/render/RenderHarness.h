// Running the built grombler-render, and the audio files that go in and
// come out.
#pragma once

#include "ChildProcess.h"
#include "ScratchDirectory.h"
#include "TestAudio.h"

#include <filesystem>
#include <string>
#include <vector>

// libsndfile format code (major | subtype) of a file.
int formatOf(const std::filesystem::path& path);

// word in single quotes for sh, quotes inside it escaped.
std::string shellQuoted(const std::string& word);

// grombler-render's path followed by args (each one word).
std::vector<std::string> renderCommand(const std::vector<std::string>& args);
// Runs grombler-render with args and collects what it printed.
ProgramResult runRender(const std::vector<std::string>& args);

// The line of a --list-params listing for one parameter index, with its
// display text and normalised value.
struct ListedParameter {
    std::string line;
    std::string display;
    double normalised = -1.0;
};
ListedParameter listedParameter(const std::string& listing, int index);
