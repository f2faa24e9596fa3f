// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginLocation.h"

#include "RenderError.h"

#include <cstdlib>
#include <sstream>

// The order is the priority, because defaultPlugin() takes the first match. Nothing is checked for
// existence here, and a directory may appear twice.
std::vector<std::filesystem::path> pluginCandidates(const std::string& fileName) {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // For a program at /opt/g/bin/tool this gives /opt/g/bin and then /opt/g/lib/lxvst. If the
    // link cannot be read, both are left out and the search goes on with the rest.
    if (!error) {
        candidates.push_back(program.parent_path() / fileName);
        // An installed program (PREFIX/bin) and the plug-in installed with it.
        candidates.push_back(program.parent_path().parent_path() / "lib" / "lxvst" / fileName);
    }
    for (const char* variable : {"VST_PATH", "LXVST_PATH"}) {
        const char* searchPath = std::getenv(variable);
        if (searchPath == nullptr) continue;
        std::istringstream directories(searchPath);
        std::string directory;
        while (std::getline(directories, directory, ':')) {
            // An empty piece, as in "a::b", is skipped; joined with the file name it would become
            // a relative path and search the current directory.
            if (!directory.empty()) candidates.push_back(std::filesystem::path(directory) / fileName);
        }
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        candidates.push_back(std::filesystem::path(home) / ".vst" / fileName);
        candidates.push_back(std::filesystem::path(home) / ".lxvst" / fileName);
    }
    for (const char* directory : {"/usr/local/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/vst", "/usr/lib/lxvst"}) {
        candidates.push_back(std::filesystem::path(directory) / fileName);
    }
    return candidates;
}

std::filesystem::path defaultPlugin() {
    const std::vector<std::filesystem::path> candidates = pluginCandidates(GROMBLER_PLUGIN_FILE_NAME);
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // The overload with an error code makes a directory that cannot be read count as no match,
        // so the later candidates still get their turn.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    std::string tried;
    // Only the directories are listed, as the file name is the same for all and already stands in
    // the message.
    for (const std::filesystem::path& candidate : candidates)
        tried += (tried.empty() ? "" : ", ") + candidate.parent_path().string();
    throw RenderError(std::string("the Grombler plug-in (") + GROMBLER_PLUGIN_FILE_NAME + ") is in none of " + tried +
                      "; give --plugin PATH");
}
