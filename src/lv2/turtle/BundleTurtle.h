// Writes the bundle's Turtle files from the effect's parameter table: the
// manifest that hosts scan and the full description of the plug-in and its
// UI. Built into a small program that runs at build time, so the ports the
// hosts see are always the parameters the effect declares.
#pragma once

#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

#include "effect/PreampParameters.h"

namespace lv2glue {

struct BundleFiles {
    std::string dspBinary;    // file name of the DSP library inside the bundle
    std::string uiBinary;     // file name of the UI library inside the bundle
    std::string description;  // file name of the plug-in description
};

// A parameter the description cannot express (no symbol, a unit without an
// LV2 equivalent, a count that does not match the port layout).
struct TurtleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void WriteManifest(std::ostream& out, const BundleFiles& files);
void WritePluginDescription(std::ostream& out, const BundleFiles& files, const std::string& effectName,
                            const std::string& productName, const std::string& vendorName,
                            std::span<const PreampParameter> parameters);

}  // namespace lv2glue
