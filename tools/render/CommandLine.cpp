// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "RenderError.h"
#include "UsageError.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr const char* kExitStatus =
    "Exit status: 0 when everything was done, 1 when something failed (a file, the plug-in), 2 for a command line "
    "that asks for what cannot be. Every failure prints one line on stderr.";

// Numbers CLI11 reads include nan and inf, which its range checks let through.
const CLI::Validator kFinite(
    [](const std::string& text) {
        // Text that is no number gives 0 here and passes, so it is left to the check this one is
        // combined with. A number too large for a double, such as 1e999, becomes infinite and is
        // refused.
        const double value = std::strtod(text.c_str(), nullptr);
        return std::isfinite(value) ? std::string() : "Value " + text + " is not a finite number";
    },
    "FINITE");

}  // namespace

// Returns nothing when the command line was read and the program should go on, otherwise the exit
// status to end with. Options whose field can take the value as typed are bound to commandLine
// directly; the others land in locals and are converted after the parse. After a failure
// commandLine may therefore be partly filled. Each option is checked on its own, and combinations
// of options are not judged here.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& commandLine) {
    CLI::App app{
        "Renders audio through a VST 2.x effect plug-in: our Grombler preamp unless --plugin names another "
        "library, then optionally a cabinet impulse response. Without an input file it renders the built-in demo, "
        "an 8.5 s guitar riff at 48 kHz.",
        "grombler-render"};
    app.get_formatter()->column_width(34);
    app.footer(kExitStatus);
    app.set_version_flag("--version", std::string("grombler-render ") + GROMBLER_VERSION);

    // These hold values as typed until the conversions at the end, where an empty string stands
    // for an option that was not given.
    std::vector<std::string> inputs;
    std::string output, outputDirectory, plugin, savePreset, loadPreset, factoryPreset, impulseResponse;
    // The defaults stay when the option is absent, so the conversions below always find a word
    // they know.
    std::string precision = "single", format = "same";
    // Zero is only a filler: whether these were given is asked of the option itself.
    int channel = 0, outputChannels = 0;
    app.add_option("inputs", inputs,
                   "Audio files to render (any format libsndfile reads), - for standard input; none: the demo riff. "
                   "Several need -O DIR")
        ->type_name("FILE");
    app.add_option("-o,--output", output,
                   "Output file, or - for standard output. Its extension chooses the container (see --container); "
                   "a link is followed, a device or FIFO written straight through")
        ->type_name("FILE");
    app.add_option("-O,--output-dir", outputDirectory,
                   "Render each input to DIR/<name>.<extension> (batch); DIR is made when missing")
        ->type_name("DIR");
    // Taken as any text, without a check here, unlike the sample type below.
    app.add_option("--container", commandLine.container,
                   "Output container instead of the extension's: wav, w64, rf64, aiff, au, caf, flac, ogg, opus, mp3 "
                   "and every other the installed libsndfile writes; a stream without extension is au")
        ->type_name("NAME");
    // The empty description keeps the list of allowed words out of the help, which already spells
    // them out. A word added here also needs an entry in the types map below.
    app.add_option("-f,--format", format,
                   "Output sample type: same (as the input, or the nearest the container holds), float, 24 or 16")
        ->type_name("TYPE")
        ->check(CLI::IsMember({"same", "float", "24", "16"}).description(""));
    app.add_option("-P,--plugin", plugin,
                   "VST 2.x plug-in library to load (default: Grombler.so beside this program, then in ../lib/lxvst "
                   "from it, $VST_PATH, $LXVST_PATH, ~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/local/lib/lxvst, "
                   "/usr/lib/vst, /usr/lib/lxvst)")
        ->type_name("FILE");
    // A vector option would otherwise swallow the arguments that follow it: in "-p Output=-6dB
    // riff.wav" the file would be taken as a second setting. With this each -p takes one value,
    // and repeated ones add up in the order given.
    app.add_option("-p,--param", commandLine.parameters,
                   "Set a parameter by name or index (see --list-params): Output=-6dB, Oversample=4x, "
                   "Standby=on in the plug-in's display units, Gain=@0.8 normalised (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    app.add_flag("-l,--list-params", commandLine.listParameters,
                 "Print each parameter's index, name, label, display text and normalised value");
    app.add_flag("--info", commandLine.info,
                 "Print the plug-in's name, vendor, version, unique id, inputs, outputs, latency and parameters");
    // Both spellings set the same option.
    app.add_option("--save-preset,--save-state", savePreset,
                   "Write the program (after --load-preset and --param) as a VST preset file (.fxp; not a bank)")
        ->check(CLI::Validator(
            [](const std::string& path) {
                // Lower-casing makes "Bank.FXB" count as .fxb too. A name with another extension,
                // or with none, passes.
                std::string extension = std::filesystem::path(path).extension().string();
                std::transform(extension.begin(), extension.end(), extension.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                // A validator accepts by returning an empty string; anything else is the error
                // message.
                return extension == ".fxb" ? "a preset is one program, not a bank (.fxb): name it .fxp" : std::string();
            },
            ""))
        ->type_name("FILE");
    app.add_option("--load-preset,--load-state", loadPreset, "Load a VST preset (.fxp) or bank (.fxb) before --param")
        ->type_name("FILE");
    // Only the name is recorded, so an unknown preset does not fail in the parse.
    app.add_option("--preset", factoryPreset,
                   "Start from a preset by name: a factory preset (any case), else one of the user's own "
                   "(saved from the panel; see --list-presets); --param settings apply after it")
        ->type_name("NAME");
    app.add_flag("--list-presets", commandLine.listPresets,
                 "Print the factory presets, each with its settings as --param takes them, then the "
                 "user's own presets, each marked (user preset)");
    app.add_option("--ir", impulseResponse,
                   "Play this impulse response as Grombler's own cabinet (Cabinet on, Cabinet Type User), or convolve "
                   "the output of another plug-in (or --dry) with it: a mono file on every channel, otherwise "
                   "channel by channel; resampled when its rate differs")
        ->type_name("FILE");
    app.add_flag("--compensate-latency", commandLine.compensateLatency,
                 "Remove the plug-in's reported delay so the output lines up with the input, and render the tail");
    // NaN is neither below 0 nor above 3600, so the range alone would accept it; kFinite closes
    // that gap.
    app.add_option("--tail", commandLine.tailSeconds, "Seconds of silence rendered after the input (reverb, delay, IR)")
        ->type_name("SECONDS")
        ->check((kFinite & CLI::Range(0.0, 3600.0)).description(""));
    app.add_option("-b,--block-size", commandLine.blockSize, "Frames per processing call (1 .. 8192)")
        ->type_name("FRAMES")
        ->check(CLI::Range(1, 8192).description(""));
    app.add_option("--precision", precision, "Process in single or double precision (double needs plug-in support)")
        ->type_name("single|double")
        ->check(CLI::IsMember({"single", "double"}).description(""));
    // The pointer is kept so that count() can tell after the parse whether the option was given.
    CLI::Option* channelOption =
        app.add_option("-c,--channel", channel, "Feed only this input channel (1 = first) to every plug-in input")
            ->type_name("N")
            ->check(CLI::Range(1, 1024).description(""));
    CLI::Option* channelsOption =
        app.add_option("--channels", outputChannels, "Output channels (default: as many as the input has)")
            ->type_name("N")
            ->check(CLI::Range(1, 1024).description(""));
    app.add_flag("--dry", commandLine.dry,
                 "Write the input unprocessed, without loading a plug-in (--ir still applies)");
    app.add_flag("--keep-going", commandLine.keepGoing, "In a batch, go on with the next input after a failure");
    app.add_flag("--salvage", commandLine.salvage,
                 "Render what a damaged or cut-short input holds before the damage, with a warning (default: fail)");
    app.add_flag("-q,--quiet", commandLine.quiet, "Print nothing but errors (no summary, warning or progress)");

    try {
        // Fills the bound variables and runs the checks, reporting help, version and errors alike
        // by throwing.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "grombler-render: %s\n", usageErrorLine(app, error).c_str());
        // app.exit(error) would return CLI11's own error number instead of the 2 promised in the
        // help.
        return 2;
    }

    // An option given an empty text, as in -o "", counts as not given. A "-" is kept as a path of
    // that name, for later code to interpret.
    const auto optionalPath = [](const std::string& text) -> std::optional<std::filesystem::path> {
        if (text.empty()) return std::nullopt;
        return std::filesystem::path(text);
    };
    // Appends in the order typed, so the list is expected to be empty on entry.
    for (const std::string& input : inputs) commandLine.inputs.emplace_back(input);
    commandLine.output = optionalPath(output);
    commandLine.outputDirectory = optionalPath(outputDirectory);
    commandLine.plugin = optionalPath(plugin);
    commandLine.savePreset = optionalPath(savePreset);
    commandLine.loadPreset = optionalPath(loadPreset);
    if (!factoryPreset.empty()) commandLine.factoryPreset = factoryPreset;
    commandLine.impulseResponse = optionalPath(impulseResponse);
    // The membership check let only two words through, so anything but "double" is "single".
    commandLine.doublePrecision = precision == "double";
    static const std::map<std::string, SampleType> types = {{"same", SampleType::SameAsInput},
                                                            {"float", SampleType::Float},
                                                            {"24", SampleType::Pcm24},
                                                            {"16", SampleType::Pcm16}};
    // at() throws for a word missing from the map, and outside the try block above that would
    // leave this function as an exception.
    commandLine.sampleType = types.at(format);
    // The user counts from 1 and the field from 0: -c 1 stores 0. Without -c the field is left
    // alone, so the filler 0 never turns into channel -1.
    if (channelOption->count() > 0) commandLine.channel = channel - 1;
    // A count rather than an index, so it is stored as typed.
    if (channelsOption->count() > 0) commandLine.outputChannels = outputChannels;
    return std::nullopt;
}
