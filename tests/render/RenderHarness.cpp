#include "RenderHarness.h"

#include <sndfile.h>
#include <sstream>

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int formatOf(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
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
    std::istringstream lines(listing);
    std::string line;
    // The display column starts under its heading and may hold spaces
    // ("1x12 Open Back"); the normalised value is the line's last word.
    std::size_t displayColumn = std::string::npos;
    while (std::getline(lines, line)) {
        if (displayColumn == std::string::npos) displayColumn = line.find("display");
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;) columns.push_back(word);
        if (columns.size() >= 3 && columns.front() == std::to_string(index)) {
            std::string display = columns[columns.size() - 2];
            const std::size_t valueColumn = line.find_last_of(' ');
            if (displayColumn != std::string::npos && displayColumn < valueColumn) {
                display = line.substr(displayColumn, valueColumn - displayColumn);
                display.erase(display.find_last_not_of(' ') + 1);
            }
            return {line, display, std::stod(columns.back())};
        }
    }
    return {};
}
