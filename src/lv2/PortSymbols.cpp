/*
 * Finds a parameter's fixed symbol by searching a small constant table from the top.
 */
#include "lv2/PortSymbols.h"

#include <array>
#include <utility>

namespace lv2glue {

std::string_view PortSymbolFor(std::string_view parameterName) {
    // Names must match exactly, including case and spaces: "Midddle" finds "middle", but "Middle"
    // finds nothing. When a display name changes, change its left entry too and keep the right
    // one.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kSymbols{{
        {"Input HP Cutoff", "hp_cutoff"},
        {"Input HP Resonance", "hp_resonance"},
        {"Gain", "gain"},
        {"Stages", "stages"},
        {"Standby", "standby"},
        {"Bass", "bass"},
        {"Midddle", "middle"},
        {"Treble", "treble"},
        {"Output", "output"},
        {"Oversample", "oversample"},
    }};
    for (const auto& [name, symbol] : kSymbols) {
        if (name == parameterName) {
            return symbol;
        }
    }
    return {};
}

}  // namespace lv2glue
