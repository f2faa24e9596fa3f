// SPDX-License-Identifier: GPL-3.0-or-later
// The program list a VST3 host offers: the panel's presets in the panel's
// order (the factory bank, then the user's own), a damaged user preset
// listed as the panel lists it and never loaded, and the "Program"
// parameter's values that select them (index / (count - 1)).
//
// A list is read once and then only read from, so that a reader on another
// thread needs no more than the list staying alive; a change in the user's
// folder makes a new list (see PresetFolderStamp).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "effect/PreampParameters.h"

namespace vst3glue {

// A program's values as a host sends them: normalised, per parameter in
// table order.
using ProgramValues = std::array<double, PreampParameters.size()>;

struct Program {
    std::string name;  // UTF-8, as listed
    ProgramValues values{};
    bool damaged = false;
};

class ProgramList {
public:
    // The presets as they are now.
    static ProgramList Read();

    std::int32_t Count() const { return static_cast<std::int32_t>(programs.size()); }
    // Null for an index out of the list.
    const Program* At(std::int32_t index) const;
    // The program a value of the Program parameter selects (any finite
    // value, held to the list), and the value that selects a program.
    std::int32_t IndexOf(double normalised) const;
    double NormalisedOf(std::int32_t index) const;

private:
    std::vector<Program> programs;
};

// What the user's presets folder holds, cheap to read (file names, sizes and
// times): a different stamp means the list must be read again.
struct PresetFileStamp {
    std::filesystem::path file;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const PresetFileStamp&) const = default;
};
using PresetFolderStamp = std::vector<PresetFileStamp>;
PresetFolderStamp StampOfUserPresets();

}  // namespace vst3glue
