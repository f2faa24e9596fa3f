// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap/ClapParameters.h"

#include <cstring>

#include "effect/HostParameters.h"

namespace clapglue {

// Answers a CLAP host's questions about parameters from the preamp's table: info records by index,
// and text to and from values by id. The bypass has no table entry, so each lookup deals with it
// separately, by BypassId or by the index just past the table. An unknown id or index gives false
// or nullopt. Names reach the host's fixed-size fields through CopyText, which cuts text that is
// too long and still terminates it.
bool CopyText(std::string_view text, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    const bool fits = text.size() < capacity;
    // One byte is kept for the terminator: at capacity 4, "Bypass" becomes "Byp" and the result is
    // false.
    const std::size_t length = fits ? text.size() : capacity - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return fits;
}

namespace {

constexpr std::string_view BypassTexts[] = {"Off", "On"};

bool describeBypass(clap::ParamInfo& info) {
    info = clap::ParamInfo{};
    info.id = BypassId;
    // The host's own bypass switch: at most one parameter says so.
    info.flags = clap::ParamIsBypass | clap::ParamIsStepped | clap::ParamIsAutomatable;
    CopyText("Bypass", info.name, sizeof info.name);
    CopyText("", info.module, sizeof info.module);
    info.minValue = 0;
    info.maxValue = 1;
    info.defaultValue = 0;
    return true;
}

}  // namespace

bool IsParameterId(clap::Id id) { return id == BypassId || ParameterWithId(id) != nullptr; }

bool DescribeParameter(std::uint32_t index, clap::ParamInfo& info) {
    // Must come before the range check, which would refuse this index.
    if (index == TableParameterCount) return describeBypass(info);
    if (index >= TableParameterCount) return false;
    const PreampParameter& parameter = PreampParameters[index];
    info = clap::ParamInfo{};
    info.id = parameter.id;
    info.flags = clap::ParamIsAutomatable;
    // CLAP's stepped values are whole numbers, which is what the
    // format-neutral stepping gives (a switch included).
    if (ParameterStepCount(parameter) > 0) info.flags |= clap::ParamIsStepped;
    if (ParameterIsList(parameter)) info.flags |= clap::ParamIsEnum;
    info.cookie = nullptr;
    CopyText(parameter.name, info.name, sizeof info.name);
    CopyText("", info.module, sizeof info.module);
    info.minValue = parameter.min;
    info.maxValue = parameter.max;
    info.defaultValue = parameter.defaultValue;
    return true;
}

std::optional<std::string> ParameterText(clap::Id id, double value) {
    // 0.5 and above reads as On; 0.49 reads as Off.
    if (id == BypassId) return std::string(BypassTexts[value >= 0.5 ? 1 : 0]);
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return std::nullopt;
    std::string text = ParameterValueText(*parameter, value);
    if (!parameter->label.empty()) text.append(" ").append(parameter->label);
    return text;
}

std::optional<double> ParameterFromText(clap::Id id, std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (id == BypassId) {
        // The index of the matching text is the value, Off 0 and On 1; the match is
        // case-sensitive, so "on" gives nullopt.
        for (std::size_t k = 0; k < std::size(BypassTexts); ++k)
            if (text == BypassTexts[k]) return static_cast<double>(k);
        return std::nullopt;
    }
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return std::nullopt;
    // Undoes the unit ParameterText appends: with a label of "dB", "3 dB" becomes "3 ", then "3".
    if (!parameter->label.empty() && text.ends_with(parameter->label)) {
        text.remove_suffix(parameter->label.size());
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    return ParameterValueFromText(*parameter, text);
}

}  // namespace clapglue
