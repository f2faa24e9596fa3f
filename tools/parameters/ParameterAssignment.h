// SPDX-License-Identifier: GPL-3.0-or-later
// Parameters given on the command line as NAME=VALUE, where NAME is the
// plug-in's parameter name (any case) or its index, and VALUE is either a
// normalised value written @0.8 or a value in the plug-in's own display
// units: a number for numeric displays ("-6", "-6dB", "-6 dB"), an option
// text otherwise ("4x", or "4" when only one option shows that number;
// "on"/"off" for a switch with an ON or OFF position). Display values are
// found by probing the plug-in: setting a normalised value and reading back
// its display text.
#pragma once

#include <string>

class EffectParameters;

struct ParameterAssignment {
    std::string parameter;
    std::string value;
};

// Splits NAME=VALUE; throws ParameterError when either side is missing.
ParameterAssignment parseParameterAssignment(const std::string& text);

// The index of the parameter named (or numbered) by text; throws
// ParameterError when there is none (naming the nearest names) or the name is
// ambiguous.
int findParameter(const EffectParameters& parameters, const std::string& text);

// Sets the parameter; throws ParameterError for a value that is out of range
// or that no setting of the parameter displays, leaving the parameter as it was.
void applyParameterAssignment(EffectParameters& parameters, const ParameterAssignment& assignment);
