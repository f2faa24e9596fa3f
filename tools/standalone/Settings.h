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
};

// Empty when neither XDG_CONFIG_HOME nor HOME says where settings go.
std::filesystem::path SettingsPath();
// Nothing when there is no file; ToolError for one that cannot be read or is
// damaged (the caller says so and starts afresh).
std::optional<StandaloneSettings> ReadSettings(const std::filesystem::path& path);
// Written beside the file and renamed over it; ToolError when it cannot be.
void WriteSettings(const std::filesystem::path& path, const StandaloneSettings& settings);
