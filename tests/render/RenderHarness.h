// Running the built grombler-render in a scratch directory, and the audio
// files that go in and come out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct Audio {
    int channels = 1;
    int sampleRate = 48000;
    std::vector<float> samples;  // interleaved

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// A short signal that exercises a preamp: a decaying chord with noise,
// different on every channel.
Audio testSignal(int channels, int sampleRate, std::size_t frames);

// libsndfile format code (major | subtype) of a file, and its audio.
void writeAudio(const std::filesystem::path& path, const Audio& audio, int format);
Audio readAudio(const std::filesystem::path& path);
int formatOf(const std::filesystem::path& path);

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A fresh directory per test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names of the files in the directory, sorted.
    std::vector<std::string> files() const;

private:
    std::filesystem::path path_;
};

// word in single quotes for sh, quotes inside it escaped.
std::string shellQuoted(const std::string& word);

// Runs grombler-render with args (each passed as one word), capturing its
// output streams in the scratch directory.
RunResult runRender(const ScratchDirectory& scratch, const std::vector<std::string>& args);
// The same for any program, with environment settings (NAME=VALUE, or NAME=
// to remove one) in front.
RunResult runProgram(const ScratchDirectory& scratch, const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {});

// grombler-render started in the background, its standard output on
// stdoutFd (/dev/null when -1; standard input and error go there too). Never left running:
// the destructor kills and reaps it.
class RenderProcess {
public:
    RenderProcess(const std::vector<std::string>& args, int stdoutFd = -1);
    ~RenderProcess();
    RenderProcess(const RenderProcess&) = delete;
    RenderProcess& operator=(const RenderProcess&) = delete;

    void signal(int number) const;
    // The wait status once the process ends within seconds; it is killed
    // when it does not, and the answer is -1.
    int wait(double seconds);

private:
    int pid_ = -1;
};

// The line of a --list-params listing for one parameter index, split into
// its display text and normalised value (the last two columns).
struct ListedParameter {
    std::string line;
    std::string display;
    double normalised = -1.0;
};
ListedParameter listedParameter(const std::string& listing, int index);
