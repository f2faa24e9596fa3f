// grombler-render: renders an audio file (or the built-in demo riff) through
// a VST 2.x effect plug-in and prints what went through.
#include "AudioFiles.h"
#include "CommandLine.h"
#include "DemoRiff.h"
#include "Interruption.h"
#include "ParameterAssignment.h"
#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "RenderError.h"
#include "Renderer.h"
#include "StateFile.h"
#include "Summary.h"

#include <cstdio>
#include <memory>

namespace {

// Our plug-in: where the build put it, or else beside this program.
std::filesystem::path defaultPlugin() {
    const std::filesystem::path built = GROMBLER_DEFAULT_PLUGIN;
    std::error_code error;
    if (std::filesystem::is_regular_file(built, error)) return built;
    const std::filesystem::path beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / built.filename();
    if (!error && std::filesystem::is_regular_file(beside, error)) return beside;
    throw RenderError("Grombler plug-in not found at " + built.string() + " or beside this program; give --plugin PATH");
}

std::unique_ptr<AudioSource> openSource(const CommandLine& commandLine) {
    if (commandLine.input) return openAudioFile(*commandLine.input);
    return memoryAudio(synthesiseDemoRiff(), kDemoSampleRate);
}

std::string titleOf(const CommandLine& commandLine) {
    const std::string from = commandLine.input ? commandLine.input->string() : "demo riff";
    return from + " -> " + commandLine.output->string();
}

int writeUnprocessed(const CommandLine& commandLine) {
    if (!commandLine.output) throw RenderError("--dry needs an output file (--output FILE)");
    std::unique_ptr<AudioSource> source = openSource(commandLine);
    channelsFed(*source, source->channels(), commandLine.channel);
    const int format = outputFormatFor(source->format(), *commandLine.output, commandLine.sampleType);
    AudioFileWriter writer(*commandLine.output, format, commandLine.channel ? 1 : source->channels(), source->sampleRate());
    RenderSettings settings;
    settings.channel = commandLine.channel;
    const RenderReport report = copyUnprocessed(*source, writer, settings);
    writer.commit();
    printSummary(stdout, titleOf(commandLine) + " (unprocessed)", report);
    return 0;
}

int run(const CommandLine& commandLine) {
    if (commandLine.dry) return writeUnprocessed(commandLine);
    if (!commandLine.output && commandLine.input) throw RenderError("no output file: give --output FILE");
    if (!commandLine.output && !commandLine.listParameters && !commandLine.saveState) {
        throw RenderError("nothing to do: give --output FILE (or --list-params, --save-state); see --help");
    }
    // The input is opened first: a missing file is the likelier mistake.
    std::unique_ptr<AudioSource> source = commandLine.output ? openSource(commandLine) : nullptr;
    const int sampleRate = source ? source->sampleRate() : kDemoSampleRate;

    const PluginLibrary library(commandLine.plugin.value_or(defaultPlugin()));
    PluginInstance plugin(library, sampleRate, commandLine.blockSize);
    if (commandLine.doublePrecision && !plugin.canProcessDouble()) {
        throw RenderError("the plug-in cannot process in double precision");
    }
    if (source) channelsFed(*source, plugin.numInputs(), commandLine.channel);
    plugin.resume();
    if (commandLine.loadState) loadState(plugin, *commandLine.loadState);
    for (const std::string& parameter : commandLine.parameters) {
        applyParameterAssignment(plugin, parseParameterAssignment(parameter));
    }
    if (commandLine.listParameters) printParameterList(stdout, plugin);
    if (commandLine.saveState) saveState(plugin, *commandLine.saveState);
    if (!source) return 0;

    const int format = outputFormatFor(source->format(), *commandLine.output, commandLine.sampleType);
    AudioFileWriter writer(*commandLine.output, format, plugin.numOutputs(), sampleRate);
    RenderSettings settings;
    settings.blockSize = commandLine.blockSize;
    settings.doublePrecision = commandLine.doublePrecision;
    settings.compensateLatency = commandLine.compensateLatency;
    settings.channel = commandLine.channel;
    const RenderReport report = render(plugin, *source, writer, settings);
    writer.commit();
    printSummary(stdout, titleOf(commandLine), report);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const std::optional<int> exitCode = parseCommandLine(argc, argv, commandLine)) return *exitCode;
    catchInterruptions();
    try {
        return run(commandLine);
    } catch (const RenderError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "grombler-render: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "grombler-render: %s\n", error.what());
        return 1;
    }
}
