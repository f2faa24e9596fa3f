// Parameters given on the command line as NAME=VALUE, where NAME is the
// plug-in's parameter name (any case) or its index, and VALUE is either a
// normalised value written @0.8 or a value in the plug-in's own display
// units: a number for numeric displays ("-6" dB), an option text otherwise
// ("4x"). Display values are found by probing the plug-in: setting a
// normalised value and reading back its display text.
#pragma once

#include <string>

class PluginInstance;

struct ParameterAssignment {
    std::string parameter;
    std::string value;
};

// Splits NAME=VALUE; throws RenderError when either side is missing.
ParameterAssignment parseParameterAssignment(const std::string& text);

// The index of the parameter named (or numbered) by text; throws RenderError
// when there is none or the name is ambiguous.
int findParameter(const PluginInstance& plugin, const std::string& text);

// Sets the parameter; throws RenderError for a value that is out of range or
// that no setting of the parameter displays.
void applyParameterAssignment(PluginInstance& plugin, const ParameterAssignment& assignment);
