// SPDX-License-Identifier: GPL-3.0-or-later
// grombler-render: renders audio files (or the built-in demo riff) through a
// VST 2.x effect plug-in, optionally into a cabinet impulse response, and
// prints what went through.
#include "AudioFiles.h"
#include "CommandLine.h"
#include "DemoRiff.h"
#include "ImpulseResponse.h"
#include "InputUse.h"
#include "Interruption.h"
#include "NamedPreset.h"
#include "OutputFile.h"
#include "OutputFormat.h"
#include "ParameterAssignment.h"
#include "ParameterError.h"
#include "PluginCabinet.h"
#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "PluginLocation.h"
#include "PresetFile.h"
#include "RenderCabinet.h"
#include "RenderError.h"
#include "Renderer.h"
#include "Summary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

namespace {

// Turns a parsed command line into a list of input and output pairs and renders them one after
// another, through a plug-in or as a plain copy. Checks that need no plug-in run first, then the
// library is loaded once, and each job makes its own instance from it. Failures travel as
// exceptions up to main, which turns them into exit status 2 for usage and parameter errors and 1
// for others; a batch told to keep going reports render errors itself and continues.
struct Job {
    std::optional<std::filesystem::path> input;  // none: the demo riff
    std::filesystem::path output;
};

// Set by -q: warnings and summaries are left out, errors never.
bool quiet = false;

void printError(const std::string& text) { std::fprintf(stderr, "grombler-render: %s\n", text.c_str()); }

// Notes go to standard error like errors, so they never mix with sound written to standard output.
void note(const std::string& text) {
    if (!quiet) printError(text);
}

std::unique_ptr<AudioSource> openSource(const CommandLine& commandLine, const Job& job) {
    // Salvage is decided when the file is opened: Keep accepts the part before the damage, Refuse
    // makes damage an error.
    if (job.input) return openAudioFile(*job.input, commandLine.salvage ? DamagedInput::Keep : DamagedInput::Refuse);
    return memoryAudio(synthesiseDemoRiff(), kDemoSampleRate);
}

// The plug-in instance for one render, configured as the command line asks.
std::unique_ptr<PluginInstance> preparePlugin(const CommandLine& commandLine, const PluginLibrary& library,
                                              int sampleRate, std::FILE* report) {
    auto plugin = std::make_unique<PluginInstance>(library, sampleRate, commandLine.blockSize);
    // Checked on the instance before anything is applied to it, so an impossible request changes
    // and prints nothing.
    if (commandLine.doublePrecision && !plugin->canProcessDouble()) {
        throw UsageError("the plug-in cannot process in double precision");
    }
    // render requires a resumed plug-in, and this is where the instance gets into that state.
    plugin->resume();
    if (commandLine.factoryPreset) applyNamedPreset(*plugin, *commandLine.factoryPreset);
    if (commandLine.loadPreset) loadPreset(*plugin, *commandLine.loadPreset);
    // Single assignments come after the preset or preset file, so they override its values. Among
    // themselves they apply in command-line order, so the last one for a parameter wins.
    for (const std::string& parameter : commandLine.parameters) {
        applyParameterAssignment(plugin->parameters(), parseParameterAssignment(parameter));
    }
    // Printing and saving wait until all settings are applied, so they show and store the
    // configured program and not the plug-in's starting one.
    if (commandLine.info) printPluginInfo(report, *plugin, plugin->settledLatency());
    if (commandLine.listParameters) printParameterList(report, *plugin);
    if (commandLine.savePreset) {
        savePreset(*plugin, *commandLine.savePreset);
        note("wrote preset " + commandLine.savePreset->string() + " (program \"" + plugin->programName() + "\")");
    }
    return plugin;
}

int outputChannelsFor(const CommandLine& commandLine, const AudioSource& source, int available, const char* what) {
    // An explicit count wins; otherwise a chosen channel gives 1 and a whole file its own channel
    // count. A stereo file into a plug-in with one output asks for 2 of 1 and is refused here,
    // unless the count is given as 1.
    const int channels = commandLine.outputChannels.value_or(commandLine.channel ? 1 : source.channels());
    if (channels > available) {
        throw UsageError("--channels " + std::to_string(channels) + " is more than the " + std::to_string(available) +
                         " " + what + " there are");
    }
    return channels;
}

void warnAboutIgnoredChannels(const CommandLine& commandLine, const AudioSource& source, const PluginInstance& plugin,
                              const PluginLibrary& library, int sampleRate) {
    // Nothing can go unheard by surprise when the user chose a channel, the file is mono or the
    // plug-in has a single input. These cheap tests come before the question to the library below.
    if (commandLine.channel || source.channels() < 2 || plugin.numInputs() < 2) return;
    if (!processesOnlyFirstInput(library, sampleRate, commandLine.blockSize)) return;
    // Channels are counted from 1 for the user: a stereo file yields "channel 2 goes", one with
    // four channels "channels 2 .. 4 go".
    const std::string unheard =
        source.channels() == 2 ? "channel 2 goes" : "channels 2 .. " + std::to_string(source.channels()) + " go";
    note("warning: the plug-in only processes its first input, so input " + unheard +
         " unheard; choose the channel to play with --channel N");
}

void warnAboutFullScale(const AudioFileWriter& writer, int format, const std::filesystem::path& output) {
    const std::int64_t beyond = writer.samplesBeyondFullScale();
    if (beyond == 0) return;
    const std::string count = std::to_string(beyond) + " of " + std::to_string(writer.samplesWritten()) + " samples";
    // A lossy file can carry values beyond full scale, which are cut only when decoded to
    // integers; in other formats the samples counted here were already clipped on writing.
    if (isLossy(format)) {
        note("warning: " + count + " beyond full scale in " + output.string() +
             ", which a decoder to integer samples clips; lower the output");
    } else {
        note("warning: " + count + " clipped at full scale in " + output.string() +
             "; lower the output or write --format float");
    }
}

RenderReport renderOrCopy(PluginInstance* plugin, AudioSource& source, AudioFileWriter& writer,
                          const RenderSettings& settings) {
    try {
        // A null plug-in selects the plain copy, which uses the same source, writer and settings.
        return plugin ? render(*plugin, source, writer, settings) : copyUnprocessed(source, writer, settings);
    } catch (const DamagedInputError& error) {
        // The option's name is added here, where the command line is known. As a RenderError the
        // failure is also one that the batch loop in run can catch.
        throw RenderError(std::string(error.what()) + " (--salvage renders what came before the damage)");
    }
}

// Renders one job from opening the input to the summary. The steps depend on each other: the
// source gives the sample rate for the plug-in, the plug-in limits the output channels, and the
// channel count is needed for the cabinet, the format and the writer. A null library means an
// unprocessed copy.
void renderJob(const CommandLine& commandLine, const Job& job, const PluginLibrary* library, bool batch) {
    const bool stream = writesAsStream(job.output);
    const Container& container = outputContainer(commandLine.container, job.output, stream);
    std::unique_ptr<AudioSource> source = openSource(commandLine, job);
    const int sampleRate = source->sampleRate();
    // When the sound itself goes to standard output, the report moves to standard error so that no
    // text ends up in the audio.
    std::FILE* report = isStandardOutput(job.output) ? stderr : stdout;
    // Opened before the plug-in is: a path that cannot be written fails at
    // once, not after everything else is ready.
    OutputFile file(job.output);

    std::unique_ptr<PluginInstance> plugin;
    int outputChannels = 0;
    if (library == nullptr) {
        // Called only for its exception when the chosen channel does not exist; the count it
        // returns is not needed. Passing the file's own channel count as the limit means the file
        // can never have too many.
        channelsFed(*source, source->channels(), commandLine.channel);
        outputChannels =
            outputChannelsFor(commandLine, *source, commandLine.channel ? 1 : source->channels(), "input channels");
    } else {
        plugin = preparePlugin(commandLine, *library, sampleRate, report);
        // Again only the check matters: it refuses a file with more channels than the plug-in has
        // inputs, unless one channel is chosen.
        channelsFed(*source, plugin->numInputs(), commandLine.channel);
        outputChannels = outputChannelsFor(commandLine, *source, plugin->numOutputs(), "plug-in outputs");
        warnAboutIgnoredChannels(commandLine, *source, *plugin, *library, sampleRate);
    }
    // Owned here because settings holds only a bare pointer to it, which must stay valid until the
    // render returns.
    std::unique_ptr<RenderCabinet> cabinet;
    if (commandLine.impulseResponse) {
        UserCabinet response =
            loadImpulseResponse(*commandLine.impulseResponse, sampleRate, outputChannels, "--channels");
        // The response is applied in one place only. A plug-in that can play it gets it and
        // cabinet stays null; otherwise the renderer convolves the output with it.
        if (plugin && playsUserCabinets(*plugin)) {
            playUserCabinet(*plugin, response);
        } else {
            cabinet = std::make_unique<RenderCabinet>(response.channels, outputChannels);
        }
    }
    // Chosen only now, because the choice depends on the final channel count as well as on the
    // container and the input's own format.
    const OutputFormat format =
        chooseOutputFormat(container, source->format(), commandLine.sampleType, outputChannels, sampleRate);
    if (!format.note.empty()) note("writing " + format.note);

    AudioFileWriter writer(file, format.format, outputChannels, sampleRate);
    RenderSettings settings;
    settings.blockSize = commandLine.blockSize;
    settings.doublePrecision = commandLine.doublePrecision;
    settings.compensateLatency = commandLine.compensateLatency;
    settings.channel = commandLine.channel;
    // Seconds become whole frames, rounded to the nearest: 0.5 s at 44100 Hz gives 22050.
    settings.tailFrames = std::llround(commandLine.tailSeconds * sampleRate);
    settings.cabinet = cabinet.get();
    settings.showProgress = !commandLine.quiet;
    const RenderReport result = renderOrCopy(plugin.get(), *source, writer, settings);
    // Reached only when the render has returned normally; an exception skips it and leaves the
    // output uncommitted. The summary follows, so it is not printed for an output that failed to
    // commit.
    writer.commit();

    const std::string title = (job.input ? job.input->string() : std::string("demo riff")) + " -> " +
                              job.output.string() + (plugin ? "" : " (unprocessed)");
    if (!quiet) {
        if (batch) {
            printSummaryLine(report, title, result);
        } else {
            printSummary(report, title, result);
        }
    }
    if (!source->damage().empty()) note("warning: " + source->damage() + "; the output holds what came before");
    warnAboutFullScale(writer, format.format, job.output);
}

// Lists what to render, in input order. An empty list means that no output was named; run decides
// whether that is an error, since printing information or saving a preset needs none.
std::vector<Job> jobsOf(const CommandLine& commandLine) {
    if (commandLine.output && commandLine.outputDirectory) throw UsageError("give --output or --output-dir, not both");
    if (!commandLine.outputDirectory) {
        if (commandLine.inputs.size() > 1)
            throw UsageError("several inputs render into a directory: give --output-dir DIR");
        if (!commandLine.output) return {};
        // Without an input the job's input stays empty, which openSource takes as the demo riff.
        return {Job{commandLine.inputs.empty() ? std::nullopt : std::optional(commandLine.inputs.front()),
                    *commandLine.output}};
    }
    const std::filesystem::path& directory = *commandLine.outputDirectory;
    std::error_code error;
    // The overloads with an error code do not throw; a path that cannot be examined counts as not
    // existing here and fails later, when the directory is made.
    if (std::filesystem::exists(directory, error) && !std::filesystem::is_directory(directory, error))
        throw UsageError("--output-dir " + directory.string() + " is not a directory");
    if (commandLine.inputs.empty()) throw UsageError("--output-dir renders input files: give at least one");
    std::vector<Job> jobs;
    std::set<std::filesystem::path> outputs;
    for (const std::filesystem::path& input : commandLine.inputs) {
        if (input == "-")
            throw UsageError("standard input (-) has no name to render to in --output-dir; give --output");
        std::filesystem::path name = input.stem();
        // With the container flac, take.wav becomes take.flac; without a container the input keeps
        // its extension.
        name += commandLine.container.empty() ? input.extension().string() : "." + commandLine.container;
        Job job{input, directory / name};
        // Inputs from different folders can share a name: a/take.wav and b/take.wav both lead to
        // take.wav in the directory. insert reports the second as already present, before either
        // is rendered.
        if (!outputs.insert(job.output).second) {
            throw UsageError("two inputs would both render to " + job.output.string());
        }
        jobs.push_back(job);
    }
    // A batch into a folder that is not there yet makes it, as -o makes
    // nothing but the file: the folder is what was asked for.
    if (!std::filesystem::is_directory(directory, error) && !std::filesystem::create_directories(directory, error)) {
        // Creating the directory comes after the loop, so a refused input name leaves no new
        // folder behind.
        throw RenderError("cannot make output directory " + directory.string() + ": " + error.message());
    }
    return jobs;
}

// Every file the command line reads is safe from every file it writes, and
// no file is written twice.
void refuseClashingFiles(const CommandLine& commandLine, const std::vector<Job>& jobs) {
    std::vector<NamedFile> inputs, outputs;
    for (const Job& job : jobs) {
        if (job.input) inputs.push_back({"input file", *job.input});
        outputs.push_back({"output", job.output});
    }
    if (commandLine.impulseResponse) inputs.push_back({"impulse response", *commandLine.impulseResponse});
    if (commandLine.loadPreset) inputs.push_back({"preset file", *commandLine.loadPreset});
    // A preset to be saved counts as an output, so it is checked against the files read, including
    // the preset being loaded, and against the rendered files.
    if (commandLine.savePreset) outputs.push_back({"preset output", *commandLine.savePreset});
    refuseOverwritingInputs(inputs, outputs);
    refuseSharedOutputs(outputs);
}

// --dry loads no plug-in, so an option for the plug-in could not even be
// checked; it is refused rather than ignored.
void refusePluginOptionsWhenDry(const CommandLine& commandLine) {
    if (!commandLine.dry) return;
    // Each entry pairs whether an option was given with its name for the message. The loop stops
    // at the first one given, so only one is named at a time; a new plug-in option needs an entry
    // here.
    const std::pair<bool, const char*> pluginOptions[] = {
        {commandLine.plugin.has_value(), "--plugin"},          {!commandLine.parameters.empty(), "--param"},
        {commandLine.loadPreset.has_value(), "--load-preset"}, {commandLine.factoryPreset.has_value(), "--preset"},
        {commandLine.savePreset.has_value(), "--save-preset"}, {commandLine.info, "--info"},
        {commandLine.listParameters, "--list-params"},         {commandLine.doublePrecision, "--precision double"},
    };
    for (const auto& [given, option] : pluginOptions) {
        if (given)
            throw UsageError(std::string("--dry uses no plug-in, so ") + option + " cannot apply; leave one out");
    }
}

// Returns the exit status for a run that got through, and throws for one that did not.
// Contradictory options are refused before the library is loaded, which keeps such mistakes quick
// to report.
int run(const CommandLine& commandLine) {
    refusePluginOptionsWhenDry(commandLine);
    // A factory preset and a preset file would each set every parameter.
    if (commandLine.factoryPreset && commandLine.loadPreset)
        throw UsageError("--preset and --load-preset both set the whole program: give one");
    // Known before any plug-in loads, so a mistyped name fails at once.
    if (commandLine.factoryPreset) checkPresetName(*commandLine.factoryPreset);

    const std::vector<Job> jobs = jobsOf(commandLine);
    refuseClashingFiles(commandLine, jobs);
    // These three need a plug-in but no sound, so they are enough to run without an output file.
    const bool pluginOnly = commandLine.info || commandLine.listParameters || commandLine.savePreset;
    if (jobs.empty() && !commandLine.inputs.empty()) throw UsageError("no output file: give --output FILE");
    if (commandLine.listPresets) {
        printPresets(stdout);
        // Listing presets alone ends here without loading a plug-in; together with other work it
        // is printed first and the run goes on.
        if (jobs.empty() && !pluginOnly) return 0;
    }
    // A dry run without an output has nothing left to do. Refusing it here also guarantees that
    // the library exists when it is dereferenced for the case without jobs below.
    if (jobs.empty() && (commandLine.dry || !pluginOnly)) {
        throw UsageError(
            "nothing to do: give --output FILE (or --info, --list-params, --list-presets, --save-preset); see --help");
    }
    // Declared outside the loop so that it outlives the instances, each of which is local to one
    // renderJob call.
    std::unique_ptr<PluginLibrary> library;
    if (!commandLine.dry)
        library = std::make_unique<PluginLibrary>(commandLine.plugin ? *commandLine.plugin : defaultPlugin());
    if (jobs.empty()) {
        // The instance is dropped at once: printing and saving inside preparePlugin are all that
        // is wanted. With no input to take a rate from, the demo riff's is used.
        preparePlugin(commandLine, *library, kDemoSampleRate, stdout);
        return 0;
    }
    const bool batch = commandLine.outputDirectory.has_value();
    int status = 0;
    for (const Job& job : jobs) {
        try {
            renderJob(commandLine, job, library.get(), batch);
        } catch (const RenderError& error) {
            // Going on is for batches that asked for it, and an interruption ends even those. The
            // bare throw keeps the exception's real type, by which main picks the exit status.
            if (!batch || !commandLine.keepGoing || interruptionRequested()) throw;
            printError(error.what());
            // The highest status is kept, so failures of 1, 2 and 1 end in 2, and a later success
            // does not reset it.
            status = std::max(status, dynamic_cast<const UsageError*>(&error) != nullptr ? 2 : 1);
        }
    }
    return status;
}

// Flushes what was printed so far, so it comes before the error message. The given status is
// returned only if the call about the interrupting signal comes back.
int fail(const char* message, int status) {
    std::fflush(stdout);
    printError(message);
    endByInterruptingSignal();
    return status;
}

// What was printed must have arrived (a full disk, a closed pipe).
void checkStandardOutput() {
    // The flush catches text still in the buffer, and ferror a write that failed earlier, which a
    // later successful flush would not show.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw RenderError(std::string("cannot write standard output: ") + std::strerror(errno));
    }
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    // A value here means that parsing has already settled the outcome, so the program ends without
    // rendering.
    if (const std::optional<int> exitCode = parseCommandLine(argc, argv, commandLine)) return *exitCode;
    catchInterruptions();
    // Set before run, because note reads it from the first warning on.
    quiet = commandLine.quiet;
    try {
        const int status = run(commandLine);
        // Checked after the run, inside the try block, so lost output turns an otherwise
        // successful run into exit status 1.
        checkStandardOutput();
        return status;
    } catch (const UsageError& error) {
        return fail(error.what(), 2);
    } catch (const ParameterError& error) {
        return fail(error.what(), 2);
    } catch (const std::exception& error) {
        // Handlers are tried from top to bottom, so this general one has to stay last or it would
        // take the usage errors and report them as 1.
        return fail(error.what(), 1);
    }
}
