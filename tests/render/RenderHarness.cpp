#include "RenderHarness.h"

#include <sndfile.h>
#include <sstream>
#include <stdexcept>

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void writeAudio(const std::filesystem::path& path, const Audio& audio, int format) {
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write test audio " + path.string());
    sf_writef_float(file, audio.samples.data(), static_cast<sf_count_t>(audio.frames()));
    sf_close(file);
}

Audio readAudio(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read rendered audio " + path.string());
    // Read to the end rather than to the header's count: a streamed file
    // may not know its length.
    Audio audio{info.channels, info.samplerate, {}};
    std::vector<float> block(static_cast<std::size_t>(4096 * info.channels));
    sf_count_t got = 0;
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0) {
        audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    sf_close(file);
    return audio;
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
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;) columns.push_back(word);
        if (columns.size() >= 3 && columns.front() == std::to_string(index)) {
            return {line, columns[columns.size() - 2], std::stod(columns.back())};
        }
    }
    return {};
}
