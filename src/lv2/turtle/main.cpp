// SPDX-License-Identifier: GPL-3.0-or-later
// grombler-lv2-turtle OUTPUT_DIRECTORY DSP_BINARY UI_BINARY
// Writes manifest.ttl, Grombler.ttl and presets.ttl for the bundle from the
// effect's parameter table (PreampParameters), its identity and the factory
// bank (FactoryPresets). Run by the build; each file is replaced only when
// complete, so an interrupted build never leaves half a description.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "effect/TTavrinEffect.h"
#include "lv2/Lv2Identity.h"
#include "lv2/turtle/BundleTurtle.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: grombler-lv2-turtle OUTPUT_DIRECTORY DSP_BINARY UI_BINARY\n";
        return 2;
    }
    try {
        const std::filesystem::path directory = argv[1];
        const lv2glue::BundleFiles files{argv[2], argv[3], "Grombler.ttl", "presets.ttl"};
        const TTavrinEffect effect;
        if (effect.ChannelCount != static_cast<std::int32_t>(lv2glue::kAudioChannels)) {
            throw std::runtime_error("the effect declares " + std::to_string(effect.ChannelCount) +
                                     " channels; the port layout has " + std::to_string(lv2glue::kAudioChannels));
        }

        std::ostringstream manifest;
        lv2glue::WriteManifest(manifest, files, FactoryPresetBank());
        std::ostringstream description;
        lv2glue::WritePluginDescription(description, files, effect.Description, effect.ProductName, effect.VendorName,
                                        PreampParameters);
        std::ostringstream presets;
        lv2glue::WritePresets(presets, FactoryPresetBank(), PreampParameters);

        std::filesystem::create_directories(directory);
        writeFile(directory / "manifest.ttl", manifest.str());
        writeFile(directory / files.description, description.str());
        writeFile(directory / files.presets, presets.str());
    } catch (const std::exception& error) {
        std::cerr << "grombler-lv2-turtle: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
