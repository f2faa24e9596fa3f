// SPDX-License-Identifier: GPL-3.0-or-later
// grombler-factory-presets PLUGIN OUTPUT_DIRECTORY
// Writes the factory bank as VST preset files, "<name>.fxp" each, for hosts
// that load presets from files. Run by the build: each preset is set on the
// built plug-in through its parameters, exactly as grombler-render --preset
// does, and the plug-in's own state saved, so a file holds what a user
// setting those knobs would save. Then a stamp file marks the set complete.
#include "FactoryPresetChoice.h"
#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "PresetFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {

// Any rate does: no preset value depends on it.
constexpr double SampleRate = 48000;
constexpr int BlockSize = 512;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: grombler-factory-presets PLUGIN OUTPUT_DIRECTORY\n");
        return 2;
    }
    try {
        const PluginLibrary library(argv[1]);
        const std::filesystem::path directory = argv[2];
        std::filesystem::create_directories(directory);
        for (const FactoryPreset& preset : FactoryPresetBank()) {
            PluginInstance plugin(library, SampleRate, BlockSize);
            plugin.resume();
            applyFactoryPreset(plugin, preset);
            savePreset(plugin, directory / (std::string(preset.name) + ".fxp"));
        }
        std::ofstream stamp(directory / "complete.stamp", std::ios::trunc);
        stamp << FactoryPresetBank().size() << " presets\n";
        if (!stamp) throw std::runtime_error("cannot write the stamp in " + directory.string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "grombler-factory-presets: %s\n", error.what());
        return 1;
    }
    return 0;
}
