// What grombler keeps between runs: the preamp's state chunk (the one a
// plug-in host saves), the cabinet's impulse response, the responses used
// lately and the connections,
// in $XDG_CONFIG_HOME/grombler/standalone (~/.config when unset). The file is
// text, one "key value" a line, replaced whole on every save so that a crash
// mid-write leaves the previous one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Connections {
    std::vector<std::string> input;  // the ports feeding our input
    std::vector<std::string> left;   // the ports our left output feeds
    std::vector<std::string> right;
};

struct StandaloneSettings {
    std::vector<unsigned char> state;
    std::string impulseResponse;
    std::vector<std::string> recentImpulseResponses;  // the latest first
    std::optional<Connections> connections;           // none when none were saved
    std::vector<std::string> unknownLines;            // a later version's keys, written back as read
};

// Empty when neither XDG_CONFIG_HOME nor HOME says where settings go.
std::filesystem::path SettingsPath();
// Nothing when there is no file; ToolError for one that cannot be read or is
// damaged (the caller says so, keeps it aside and starts afresh). CRLF line
// ends are read; lines with keys this version does not know are kept.
std::optional<StandaloneSettings> ReadSettings(const std::filesystem::path& path);
// Renames a file that could not be used to its name with ".bad" added, so
// that the next save does not destroy what it held; the new path, or
// ToolError.
std::filesystem::path SetSettingsAside(const std::filesystem::path& path);
// Written beside the file (the file a link names) and renamed over it;
// ToolError when it cannot be.
void WriteSettings(const std::filesystem::path& path, const StandaloneSettings& settings);
