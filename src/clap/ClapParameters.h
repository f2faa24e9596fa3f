// The preamp's parameters as a CLAP host sees them: one record per table
// entry, with the id the VST 2.x build numbers it by, flags and texts taken
// from the format-neutral answers. Values are the sliders' own units, which
// is what CLAP calls plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clap/ClapInterface.h"
#include "effect/PreampParameters.h"

namespace clapglue {

inline constexpr auto ParameterCount = static_cast<std::uint32_t>(PreampParameters.size());

// The info record of parameter `index` in host order; false past the end.
bool DescribeParameter(std::uint32_t index, clap::ParamInfo& info);

// A value as the host shows it: the option name or the number, with the unit.
std::optional<std::string> ParameterText(clap::Id id, double value);
// The value a text names, with or without the unit; empty when it names none.
std::optional<double> ParameterFromText(clap::Id id, std::string_view text);

// Copies text into a host buffer of `capacity` bytes, always terminated;
// false when it does not fit whole.
bool CopyText(std::string_view text, char* out, std::size_t capacity);

}  // namespace clapglue
