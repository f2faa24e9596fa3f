#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <map>

std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& commandLine) {
    CLI::App app{
        "Renders audio through a VST 2.x effect plug-in: our Grombler preamp unless --plugin names another "
        "library. Without an input file it renders the built-in demo, an 8.5 s guitar riff at 48 kHz.",
        "grombler-render"};
    app.get_formatter()->column_width(34);

    std::string input, output, plugin, saveState, loadState, precision = "single", format = "same";
    int channel = 0;
    app.add_option("input", input, "Audio file to render (any format libsndfile reads); none: the demo riff");
    app.add_option("-o,--output", output,
                   "Output audio file. Keeps the input's format and sample rate; the extension (.wav, .flac, "
                   ".aiff, .w64, .caf, .au) may choose another container");
    app.add_option("-P,--plugin", plugin, "VST 2.x plug-in library to load (default: Grombler.so)");
    app.add_option("-p,--param", commandLine.parameters,
                   "Set a parameter, by name or index: Output=-6 and Oversample=4x in the plug-in's display "
                   "units, Gain=@0.8 as a normalised value (repeatable)")
        ->allow_extra_args(false);
    app.add_flag("-l,--list-params", commandLine.listParameters,
                 "Print each parameter's index, name, label, display text and normalised value");
    app.add_option("--save-state", saveState, "Write the plug-in's state (after --load-state and --param) to a file");
    app.add_option("--load-state", loadState, "Restore the plug-in's state from a file written by --save-state");
    app.add_flag("--compensate-latency", commandLine.compensateLatency,
                 "Remove the plug-in's reported delay so the output lines up with the input, and render the tail");
    app.add_option("-b,--block-size", commandLine.blockSize, "Frames per processing call")
        ->check(CLI::Range(1, 8192))
        ->default_val(512);
    app.add_option("--precision", precision, "Process in single or double precision (double needs plug-in support)")
        ->check(CLI::IsMember({"single", "double"}))
        ->default_val("single");
    app.add_option("-f,--format", format, "Output sample type: same (as the input), float, 24 or 16 (bit integer)")
        ->check(CLI::IsMember({"same", "float", "24", "16"}))
        ->default_val("same");
    CLI::Option* channelOption =
        app.add_option("-c,--channel", channel, "Feed only this input channel (1 = first) to every plug-in input")
            ->check(CLI::PositiveNumber);
    app.add_flag("--dry", commandLine.dry, "Write the input unprocessed, without loading a plug-in");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    const auto optionalPath = [](const std::string& text) -> std::optional<std::filesystem::path> {
        if (text.empty()) return std::nullopt;
        return std::filesystem::path(text);
    };
    commandLine.input = optionalPath(input);
    commandLine.output = optionalPath(output);
    commandLine.plugin = optionalPath(plugin);
    commandLine.saveState = optionalPath(saveState);
    commandLine.loadState = optionalPath(loadState);
    commandLine.doublePrecision = precision == "double";
    static const std::map<std::string, SampleType> types = {
        {"same", SampleType::SameAsInput}, {"float", SampleType::Float}, {"24", SampleType::Pcm24}, {"16", SampleType::Pcm16}};
    commandLine.sampleType = types.at(format);
    if (channelOption->count() > 0) commandLine.channel = channel - 1;
    return std::nullopt;
}
