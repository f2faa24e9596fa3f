#include "clap/ClapParameters.h"

#include <cstring>

#include "effect/HostParameters.h"

namespace clapglue {

bool CopyText(std::string_view text, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    const bool fits = text.size() < capacity;
    const std::size_t length = fits ? text.size() : capacity - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return fits;
}

bool DescribeParameter(std::uint32_t index, clap::ParamInfo& info) {
    if (index >= ParameterCount) return false;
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
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return std::nullopt;
    std::string text = ParameterValueText(*parameter, value);
    if (!parameter->label.empty()) text.append(" ").append(parameter->label);
    return text;
}

std::optional<double> ParameterFromText(clap::Id id, std::string_view text) {
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return std::nullopt;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!parameter->label.empty() && text.ends_with(parameter->label)) {
        text.remove_suffix(parameter->label.size());
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    return ParameterValueFromText(*parameter, text);
}

}  // namespace clapglue
