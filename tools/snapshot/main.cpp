// SPDX-License-Identifier: GPL-3.0-or-later
// grombler-snapshot: renders the amplifier panel offscreen to a PNG, for given
// slider values and after scripted mouse events.
#include "MouseScript.h"
#include "PanelSession.h"
#include "ParameterAssignment.h"
#include "ParameterError.h"
#include "SnapshotError.h"
#include "UsageError.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Serves both --set and --param; byIndex tells which of them the text came from. The assignment is
// applied at once, so of two settings for the same parameter the later call wins.
void SetParameter(EffectParameters& parameters, const std::string& text, bool byIndex) {
    try {
        const ParameterAssignment assignment = parseParameterAssignment(text);
        // A parameter made of digits alone counts as an index: "3" is one, "Gain" and "4x" are
        // names.
        const bool isIndex = assignment.parameter.find_first_not_of("0123456789") == std::string::npos;
        if (isIndex != byIndex) {
            throw SnapshotError("'" + text + "': " +
                                (byIndex ? "--set takes an index; use --param for names"
                                         : "--param takes a name; use --set for indices"));
        }
        applyParameterAssignment(parameters, assignment);
    } catch (const ParameterError& error) {
        // Turned into a SnapshotError so that main reports it through the same handler as its
        // other command line errors.
        throw SnapshotError(error.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Renders the Grombler amplifier panel offscreen to a PNG: the default panel, or the panel after "
        "slider settings and mouse events (each event is followed by a drawing pass, as in a host).",
        "grombler-snapshot"};
    app.set_version_flag("--version", std::string("grombler-snapshot ") + GROMBLER_VERSION);
    std::string output, positionalOutput;
    std::vector<std::string> byNumber, byName, mouse;
    double scale = 1.0;
    app.add_option("-o,--output", output, "PNG file to write (its folder is made when missing)")->type_name("FILE");
    app.add_option("output", positionalOutput, "The PNG file, when -o is not given")->type_name("FILE");
    // allow_extra_args(false) limits each -s to one value. Without it the option would go on
    // taking the words after it, the output file among them; -p has the same limit for the same
    // reason.
    app.add_option("-s,--set", byNumber,
                   "Set a parameter by its index, as grombler-render --list-params shows it, in its display units, "
                   "e.g. 3=9 or 8=-6dB (repeatable)")
        ->type_name("INDEX=VALUE")
        ->allow_extra_args(false);
    app.add_option("-p,--param", byName,
                   "Set a parameter by name, as grombler-render does: Gain=0.8, Standby=on, Oversample=4x, "
                   "Gain=@0.5 normalised (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    // This one may take several words at once, as in -m down:5,5 move:9,5 up:9,5, and the vector
    // keeps their order.
    app.add_option("-m,--mouse", mouse,
                   "Mouse events after the settings, in order: down:X,Y[,right|middle|shift|control|alt...] "
                   "move:X,Y up:X,Y")
        ->type_name("EVENT");

    // The range is checked while parsing, so a scale outside 1 to 3 ends with status 2 before a
    // session exists.
    app.add_option("--scale", scale,
                   "Draw the panel this many times larger, 1 to 3 (1.5 is 150 %); mouse positions stay in "
                   "100 % panel pixels")
        ->type_name("SCALE")
        ->check(CLI::Range(1.0, 3.0).description(""));

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // Help and version requests arrive here as exceptions. CLI::Success derives from
        // CLI::ParseError, so it has to be caught first, or --help would be reported as an error.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "grombler-snapshot: %s\n", usageErrorLine(app, error).c_str());
        return 2;
    }

    // A command line that asks for what cannot be is a usage error (2), as
    // in the other tools; a file that cannot be written is a failure (1).
    bool commandLineTaken = false;
    try {
        // The two sides are equal when both names are empty or both are given; exactly one name
        // passes.
        if (output.empty() == positionalOutput.empty())
            throw SnapshotError("give the PNG file once, as -o FILE or as the last argument");
        const std::filesystem::path path = output.empty() ? positionalOutput : output;

        std::vector<MouseStep> steps;
        // The events are all parsed before the plug-in is created, so a misspelt one ends the run
        // before anything is opened or drawn.
        for (const std::string& word : mouse) steps.push_back(ParseMouseStep(word));

        PanelSession session(scale);
        EffectParameters parameters = session.Parameters();
        // Every --set is applied before the first --param, whatever their order on the command
        // line: with -p Gain=0.8 and a -s for the same parameter, the -p value stays.
        for (const std::string& text : byNumber) SetParameter(parameters, text, true);
        for (const std::string& text : byName) SetParameter(parameters, text, false);
        // The exit status turns on this flag: a SnapshotError thrown before this line returns 2,
        // one thrown after it returns 1. A new check of the arguments belongs above it.
        commandLineTaken = true;
        // Shows the settings before the first event, so that the mouse acts on a panel already
        // drawn with them.
        session.DrawPass();
        for (const MouseStep& step : steps) session.Apply(step);
        // A drag step shows on the pass after it.
        session.DrawPass();

        // A bare file name such as panel.png has no parent path, and so no folder to make.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        session.WritePng(path);
    } catch (const SnapshotError& error) {
        std::fprintf(stderr, "grombler-snapshot: %s\n", error.what());
        return commandLineTaken ? 1 : 2;
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "grombler-snapshot: %s\n", error.what());
        return 1;
    }
    return 0;
}
