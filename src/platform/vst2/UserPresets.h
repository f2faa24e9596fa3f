// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own presets: one program file (.fxp, its program as the
// plug-in's chunk) per preset, named after the preset, in one per-user folder
// (UserDataDirectory()/presets) that every format and program of this effect
// reads, so that a sound saved in one opens in all of them.
//
// A name is a file name and never a path: no separators, no "." or "..", no
// control characters, nothing Windows refuses in a file name, so that the
// folder moves between Linux and Windows. Saves write a temporary file in the
// folder and rename it over the preset, so that a reader never sees half a
// file. A file that does not read as one of our programs (or whose chunk the
// plug-in's check refuses) is listed as damaged and is never loaded.
//
// Threads: any; nothing here is shared. Two writers of one name leave one of
// the two whole files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace userpresets {

// A path as UTF-8 text, and back (on Windows too, where paths are UTF-16),
// for the hosts and messages that take paths as text.
std::string Utf8Of(const std::filesystem::path& path);
std::filesystem::path PathOfUtf8(std::string_view text);

// The folder of the user's presets; empty when the environment names none.
std::filesystem::path DefaultFolder();

// Why a name cannot be a preset's, as a sentence for the user; empty for a
// name that can.
std::string NameProblem(std::string_view name);

// What a plug-in checks in a chunk beyond the file's layout: empty for one it
// takes, otherwise why not.
using ChunkCheck = std::function<std::string(const std::vector<std::uint8_t>& chunk)>;

struct ListedPreset {
    std::string name;  // UTF-8
    std::filesystem::path file;
    std::string damage;  // empty for a preset that loads
};

// Every .fxp of the folder, by name in alphabetical order whatever the case;
// none when the folder is missing.
std::vector<ListedPreset> List(const std::filesystem::path& folder, std::int32_t ourId, const ChunkCheck& check);

// The listed preset of that name: exactly, else the first in any case (a
// name typed on a command line); null for none.
const ListedPreset* Find(const std::vector<ListedPreset>& listed, std::string_view name);

// The file a preset of that name is kept in (the name checked beforehand).
std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view name);

// The chunk of a preset file, checked whole; presetfile::FileError says why
// a file is not taken.
std::vector<std::uint8_t> ReadChunk(const std::filesystem::path& file, std::int32_t ourId, const ChunkCheck& check);

// Each answers empty on success, otherwise a sentence for the user (and the
// folder is as it was).
// Saves the chunk as the preset of that name, replacing one of that name.
std::string Save(const std::filesystem::path& folder, std::string_view name, std::int32_t ourId, std::int32_t version,
                 std::int32_t parameterCount, const std::vector<std::uint8_t>& chunk);
// Gives a preset another name; refused when one has that name already.
std::string Rename(const std::filesystem::path& folder, std::string_view from, std::string_view to);
std::string Remove(const std::filesystem::path& folder, std::string_view name);

}  // namespace userpresets
