// What a Grombler parameter's setting does, where its display alone does not
// say: the input high-pass cutoff shows 0..100 to hosts, and runs the filter
// at a corner in hertz.
#pragma once

#include <string>

class PluginInstance;

// "538 Hz" for the cutoff at a normalised value of Grombler's; empty for
// every other parameter and for other plug-ins.
std::string parameterMeaning(const PluginInstance& plugin, int index, float normalised);
