/*
 * Saves a plug-in's state as raw chunk bytes or as a text list, and on loading tells them apart by
 * the header at the start of the file. A plug-in with chunks still gets a list when its chunk
 * comes back empty, so loadState looks for the header before asking whether the plug-in takes
 * chunks.
 */
#include "StateFile.h"

#include "AtomicFile.h"
#include "PluginInstance.h"
#include "RenderError.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Written and matched from this one constant; changing it would make existing lists load as
// chunks.
constexpr const char* kParameterListHeader = "# grombler-render parameter values";
// No plug-in state comes near this; a bigger file is not a state file.
constexpr std::uintmax_t kMaxStateBytes = 64u << 20;

std::string parameterList(const PluginInstance& plugin) {
    std::string text = std::string(kParameterListHeader) + "\n";
    for (int index = 0; index < plugin.numParameters(); ++index) {
        char line[64];
        // Nine significant digits are enough to bring a float back exactly.
        std::snprintf(line, sizeof line, "%d %.9g\n", index, static_cast<double>(plugin.parameter(index)));
        text += line;
    }
    return text;
}

// Each line takes effect as it is read, so values before a bad line are already set when this
// throws.
void applyParameterList(PluginInstance& plugin, const std::string& text, const std::filesystem::path& path) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the header
    int lineNumber = 1;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        std::istringstream fields(line);
        int index = -1;
        double value = -1.0;
        std::string rest;
        // Extracting rest must fail, which rejects "3 0.5 x". The range test is negated so that a
        // not-a-number value fails it too.
        if (!(fields >> index >> value) || (fields >> rest) || index < 0 || index >= plugin.numParameters() ||
            !(value >= 0.0 && value <= 1.0)) {
            throw RenderError("bad state file " + path.string() + " at line " + std::to_string(lineNumber));
        }
        plugin.setParameter(index, static_cast<float>(value));
    }
}

}  // namespace

void saveState(const PluginInstance& plugin, const std::filesystem::path& path) {
    if (plugin.hasChunks()) {
        const std::vector<std::uint8_t> chunk = plugin.chunk();
        if (!chunk.empty()) {
            writeFileAtomically(path, chunk.data(), chunk.size());
            return;
        }
    }
    const std::string text = parameterList(plugin);
    writeFileAtomically(path, text.data(), text.size());
}

void loadState(PluginInstance& plugin, const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) throw RenderError("cannot read state file " + path.string());
    if (size > kMaxStateBytes) throw RenderError("state file too large: " + path.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string header(kParameterListHeader);
    const bool isParameterList = bytes.size() >= header.size() && std::equal(header.begin(), header.end(), bytes.begin());
    if (isParameterList) {
        applyParameterList(plugin, std::string(bytes.begin(), bytes.end()), path);
        return;
    }
    if (!plugin.hasChunks()) {
        throw RenderError("state file " + path.string() + " holds a chunk, but the plug-in does not take chunks");
    }
    // An empty file cannot match the header, so it gets here when the plug-in takes chunks.
    if (bytes.empty()) throw RenderError("state file is empty: " + path.string());
    plugin.setChunk(bytes);
}
