// The LV2 symbol of each host parameter, found by the parameter's name.
// Symbols are what sessions and presets store, so they never change once
// released, whatever the display name becomes.
#pragma once

#include <string_view>

namespace lv2glue {

// The symbol for a parameter name; empty when the name has none, which the
// description generator refuses.
std::string_view PortSymbolFor(std::string_view parameterName);

}  // namespace lv2glue
