/*
 * Builds the command line for RENDER_BINARY, hands it to runProgram and picks facts out of the
 * results. runRender puts the binary in front of the arguments through renderCommand;
 * listedParameter then searches the printed table for one row, while formatOf asks libsndfile
 * about a file on disk. No state is kept between calls.
 */
#include "RenderHarness.h"

#include <sndfile.h>
#include <sstream>

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // one and reopens it: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int formatOf(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // 0 means the file could not be opened.
    if (file == nullptr) return 0;
    sf_close(file);
    return info.format;
}

std::vector<std::string> renderCommand(const std::vector<std::string>& args) {
    std::vector<std::string> command = {RENDER_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

ProgramResult runRender(const std::vector<std::string>& args) { return runProgram(renderCommand(args)); }

ListedParameter listedParameter(const std::string& listing, int index) {
    // Columns are found where the header names them: a display may hold
    // spaces, and a meaning may follow the normalised value. A table without
    // those columns (--info's) gives its line alone.
    std::istringstream lines(listing);
    std::string line;
    std::size_t displayAt = std::string::npos, normalisedAt = std::string::npos;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "index") {
            displayAt = line.find("display");
            normalisedAt = line.find("normalised");
            continue;
        }
        // Compared as a whole word, so index 1 does not match the row of 10.
        if (first != std::to_string(index)) continue;
        if (displayAt == std::string::npos || normalisedAt == std::string::npos || line.size() <= normalisedAt) {
            return {line, "", -1.0};
        }
        std::string display = line.substr(displayAt, normalisedAt - displayAt);
        while (!display.empty() && display.back() == ' ') display.pop_back();
        // stod stops where the number ends, so a meaning after the value is ignored.
        return {line, display, std::stod(line.substr(normalisedAt))};
    }
    return {};
}
