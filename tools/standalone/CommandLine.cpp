// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "ToolError.h"
#include "UsageError.h"
#include "effect/FactoryPresets.h"
#include "panel/UserPresetMenu.h"
#include "platform/vst2/UserPresets.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Printed below the --help text. The statuses named here have to agree with what the parser
// returns: 1 for a user preset that cannot be read, 2 for a refused command line.
constexpr const char* ExitStatus =
    "Runs until closed, Ctrl-C or SIGTERM, saving its settings. Exit status: 0 after a clean stop, 1 when something "
    "failed (no JACK server, the server went away, a preset that cannot be read), 2 for a command line that asks for "
    "what cannot be.";

}  // namespace

// The flags are written straight into options, while the texts go into local strings first and are
// copied over once checked. When a status is returned, options may be partly filled and is not
// meant to be used.
std::optional<int> ParseStandaloneCommandLine(int argc, char** argv, StandaloneOptions& options) {
    CLI::App app{
        "Plays guitar through the Grombler preamp live, as a JACK client (PipeWire's JACK too): one input, a "
        "stereo output pair. The last settings, cabinet and connections come back on the next start.",
        "grombler"};
    app.get_formatter()->column_width(30);
    app.footer(ExitStatus);
    app.set_version_flag("--version", std::string("grombler ") + GROMBLER_VERSION);

    std::string input, output, impulseResponse, loadPreset, preset;
    app.add_flag("--no-gui", options.noGui, "Run without a window until a signal ends it (a pedalboard computer)");
    // The option pointers are kept for the exclusions below and for the check for empty values
    // after parsing.
    auto* inputOption =
        app.add_option("--input", input, "The port feeding the input (default: the saved one, else the first capture)")
            ->type_name("PORT");
    auto* outputOption = app.add_option("--output", output,
                                        "PORT,PORT: the ports the left and right outputs feed (default: the saved "
                                        "ones, else the first two playback ports); one port takes the left alone")
                             ->type_name("PORT[,PORT]");
    auto* noConnect = app.add_flag("--no-connect", options.noConnect, "Connect nothing; other programs connect us");
    // CLI11 applies an exclusion in both directions, so --no-connect with --input or --output is a
    // parse error in either order and ends with status 2.
    noConnect->excludes(inputOption)->excludes(outputOption);
    auto* irOption =
        app.add_option("--ir", impulseResponse,
                       "A cabinet impulse response (any file libsndfile reads), played as the preamp's own cabinet")
            ->type_name("FILE");
    auto* loadOption =
        app.add_option("--load-preset", loadPreset, "Start from a program saved as .fxp (by grombler-render or a host)")
            ->type_name("FILE");
    auto* presetOption = app.add_option("--preset", preset,
                                        "Start from a preset by name: a factory preset, else one of the user's own "
                                        "(the panel's menu lists both)")
                             ->type_name("NAME")
                             ->excludes(loadOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // Help and version end here. This handler must stand before the one for ParseError, the
        // base class of Success, or both requests would return 2.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "grombler: %s\n", usageErrorLine(app, error).c_str());
        return 2;
    }
    // An empty value is a mistake (an unset shell variable), not "the default".
    for (const CLI::Option* given : {inputOption, outputOption, irOption, loadOption, presetOption}) {
        // The string alone cannot tell --input "" from no --input at all, since both leave it
        // empty; count() is what separates them.
        if (given->count() > 0 && given->as<std::string>().empty()) {
            std::fprintf(stderr, "grombler: %s takes a value, not an empty one (see --help)\n",
                         given->get_name().c_str());
            return 2;
        }
    }
    // From here on an empty string can only mean that the option was not given, and the optional
    // members stay unset for it.
    if (!input.empty()) options.input = input;
    if (!output.empty()) {
        // Only the first comma splits: "a,b" gives "a" and "b", while "a" gives one port, because
        // substr with npos takes the whole text.
        const std::size_t comma = output.find(',');
        options.outputs.push_back(output.substr(0, comma));
        if (comma != std::string::npos) options.outputs.push_back(output.substr(comma + 1));
        // The second port holds all that follows the first comma, so "a,b,c" leaves "b,c" and is
        // refused for its comma; ",b" and "a," are refused for their empty port.
        if (std::any_of(options.outputs.begin(), options.outputs.end(),
                        [](const auto& port) { return port.empty() || port.find(',') != std::string::npos; })) {
            std::fprintf(stderr, "grombler: --output takes PORT or PORT,PORT, not \"%s\" (see --help)\n",
                         output.c_str());
            return 2;
        }
    }
    // Saved as given, a relative path would name another file (or none)
    // when grombler is started from another folder.
    if (!impulseResponse.empty())
        options.impulseResponse = std::filesystem::absolute(impulseResponse).lexically_normal().string();
    if (!loadPreset.empty()) options.loadPreset = loadPreset;
    if (!preset.empty()) {
        // Factory presets are looked up first, so a user preset with the same name cannot be
        // reached through --preset.
        if (const FactoryPreset* named = FactoryPresetNamed(preset)) {
            options.preset = std::string(named->name);
            return std::nullopt;
        }
        // Then the user's own, which start the program as their file would.
        const std::vector<userpresets::ListedPreset> user = ListUserPresets();
        // The pointer leads into the list above, which therefore has to live as long as it is
        // used.
        if (const userpresets::ListedPreset* named = userpresets::Find(user, preset)) {
            // A non-empty damage text is the reason the file cannot be read. The command line
            // itself was right, so the status is 1 and not 2.
            if (!named->damage.empty()) {
                std::fprintf(stderr, "grombler: user preset \"%s\" is not loaded: %s\n", named->name.c_str(),
                             named->damage.c_str());
                return 1;
            }
            // This cannot overwrite a file given with --load-preset, as the two options exclude
            // each other.
            options.loadPreset = named->file.string();
            return std::nullopt;
        }
        // No name matched, so the message lists them all. The user presets are each added with a
        // leading comma, which relies on the factory bank having put at least one name before
        // them.
        std::string bank;
        for (const FactoryPreset& each : FactoryPresetBank())
            bank += (bank.empty() ? "" : ", ") + std::string(each.name);
        for (const userpresets::ListedPreset& each : user) bank += ", " + each.name + " (user preset)";
        std::fprintf(stderr, "grombler: no factory or user preset is named \"%s\"; the presets: %s\n", preset.c_str(),
                     bank.c_str());
        return 2;
    }
    return std::nullopt;
}
