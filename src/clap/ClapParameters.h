// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "effect/PreampInstance.h"
#include "effect/PreampParameters.h"

namespace clapglue {

// The table's parameters, then the host's bypass switch.
inline constexpr auto TableParameterCount = static_cast<std::uint32_t>(PreampParameters.size());
inline constexpr std::uint32_t ParameterCount = TableParameterCount + 1;
inline constexpr clap::Id BypassId = PreampInstance::BypassId;

// Whether a host's value event for `id` is one of ours.
bool IsParameterId(clap::Id id);

// The info record of parameter `index` in host order; false past the end.
bool DescribeParameter(std::uint32_t index, clap::ParamInfo& info);

// A value as the host shows it: the option name or the number, with the unit;
// the bypass as Off or On.
std::optional<std::string> ParameterText(clap::Id id, double value);
// The value a text names, with or without the unit; empty when it names none.
std::optional<double> ParameterFromText(clap::Id id, std::string_view text);

// Copies text into a host buffer of `capacity` bytes, always terminated;
// false when it does not fit whole.
bool CopyText(std::string_view text, char* out, std::size_t capacity);

}  // namespace clapglue
