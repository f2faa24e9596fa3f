// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the bundle's Turtle files from the effect's parameter table: the
// manifest that hosts scan and the full description of the plug-in and its
// UI. Built into a small program that runs at build time, so the ports the
// hosts see are always the parameters the effect declares.
#pragma once

#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

#include "effect/FactoryPresets.h"
#include "effect/PreampParameters.h"

namespace lv2glue {

struct BundleFiles {
    std::string dspBinary;    // file name of the DSP library inside the bundle
    std::string uiBinary;     // file name of the UI library inside the bundle
    std::string description;  // file name of the plug-in description
    std::string presets;      // file name of the factory presets
};

// A parameter the description cannot express (no symbol, a unit without an
// LV2 equivalent, a count that does not match the port layout).
struct TurtleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void WriteManifest(std::ostream& out, const BundleFiles& files, std::span<const FactoryPreset> presets);
void WritePluginDescription(std::ostream& out, const BundleFiles& files, const std::string& effectName,
                            const std::string& productName, const std::string& vendorName,
                            std::span<const PreampParameter> parameters);
// Each preset with its label and a value for every control port.
void WritePresets(std::ostream& out, std::span<const FactoryPreset> presets,
                  std::span<const PreampParameter> parameters);

}  // namespace lv2glue
