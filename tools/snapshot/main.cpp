// grombler-snapshot: renders the amplifier panel offscreen to a PNG, for given
// slider values and after scripted mouse events.
#include "MouseScript.h"
#include "PanelSession.h"
#include "SliderSetting.h"
#include "SnapshotError.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Renders the Grombler amplifier panel offscreen to a PNG: the default panel, or the panel after "
                 "slider settings and mouse events (each event is followed by a drawing pass, as in a host).",
                 "grombler-snapshot"};
    std::string output, positionalOutput;
    std::vector<std::string> byNumber, byName, mouse;
    app.add_option("-o,--output", output, "PNG file to write (its folder is made when missing)");
    app.add_option("output", positionalOutput, "The PNG file, when -o is not given");
    app.add_option("-s,--set", byNumber, "Set a slider by number in its own units, e.g. 4=9 or 16=-6 (repeatable)")
        ->allow_extra_args(false);
    app.add_option("-p,--param", byName, "Set a slider by name, e.g. Gain=0.8 or Standby=standby (repeatable)")
        ->allow_extra_args(false);
    app.add_option("-m,--mouse", mouse,
                   "Mouse events after the settings, in order: down:X,Y[,right|middle|shift|control|alt...] "
                   "move:X,Y up:X,Y");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    try {
        if (output.empty() == positionalOutput.empty())
            throw SnapshotError("give the PNG file once, as -o FILE or as the last argument");
        const std::filesystem::path path = output.empty() ? positionalOutput : output;

        std::vector<MouseStep> steps;
        for (const std::string& word : mouse) steps.push_back(ParseMouseStep(word));

        PanelSession session;
        for (const std::string& text : byNumber) session.Set(ResolveSliderSetting(session.Effect(), text, SliderKey::Number));
        for (const std::string& text : byName) session.Set(ResolveSliderSetting(session.Effect(), text, SliderKey::Name));
        for (const MouseStep& step : steps) session.Apply(step);
        // A drag step shows on the pass after it.
        session.DrawPass();

        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        session.WritePng(path);
    } catch (const SnapshotError& error) {
        std::fprintf(stderr, "grombler-snapshot: %s\n", error.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "grombler-snapshot: %s\n", error.what());
        return 1;
    }
    return 0;
}
