// SPDX-License-Identifier: GPL-3.0-or-later
// For every parameter, what the VST 2.x properties, the LV2 bundle's Turtle
// (as lilv reads it), the CLAP parameter info and the format-neutral
// parameter answers say about its range, steps, toggle and list is one
// answer: a host of any of these formats, and any format built on the
// answers, sees the same controls.
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Lv2World.h"
#include "clap/ClapParameters.h"
#include "effect/HostParameters.h"
#include "effect/TTavrinEffect.h"
#include "host/ParameterProperties.h"
#include "lv2/Lv2Identity.h"

namespace {

struct ParameterAnswer {
    float min = 0;
    float max = 0;
    // Steps between the ends; 0 for a continuous parameter.
    int steps = 0;
    bool toggle = false;
    bool list = false;
    // Option names with the values that select them.
    std::vector<std::pair<std::string, float>> options;

    bool operator==(const ParameterAnswer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ParameterAnswer& answer) {
    out << "range " << answer.min << ".." << answer.max << ", " << answer.steps << " steps"
        << (answer.toggle ? ", toggle" : "") << (answer.list ? ", list" : "");
    for (const auto& [name, value] : answer.options) out << ", " << name << "=" << value;
    return out;
}

ParameterAnswer fromTable(const PreampParameter& parameter) {
    ParameterAnswer answer;
    answer.min = static_cast<float>(parameter.min);
    answer.max = static_cast<float>(parameter.max);
    answer.steps = ParameterStepCount(parameter);
    answer.toggle = ParameterIsToggle(parameter);
    answer.list = ParameterIsList(parameter);
    for (std::size_t p = 0; p < parameter.options.size(); ++p)
        answer.options.emplace_back(parameter.options[p], static_cast<float>(ParameterOptionValue(parameter, p)));
    return answer;
}

// The properties a VST 2.x host asks for, in the normalised scale; the range
// and the option texts are the runtime's, which the host sees as display texts.
ParameterAnswer fromVst2(TTavrinEffect& effect, std::int32_t index) {
    const SliderInfo& slider = effect.SliderInfos[static_cast<std::size_t>(index)];
    ParameterAnswer answer;
    answer.min = static_cast<float>(slider.Min);
    answer.max = static_cast<float>(slider.Max);
    vst2::VstParameterProperties properties{};
    if (DescribeParameterSteps(effect, index, properties)) {
        answer.toggle = (properties.flags & vst2::kVstParameterIsSwitch) != 0;
        answer.steps =
            answer.toggle ? 1 : static_cast<int>(std::lround(1.0 / static_cast<double>(properties.stepFloat)));
    }
    answer.list = !slider.Options.empty() && !answer.toggle;
    // Each option's name is the display text at the normalised value of the
    // step that selects it.
    const std::size_t count = slider.Options.size();
    for (std::size_t p = 0; p < count; ++p) {
        effect.SliderFromNormalized(index, static_cast<double>(p) / static_cast<double>(count - 1));
        answer.options.emplace_back(effect.SliderDisplayText(index),
                                    static_cast<float>(effect.SliderValues[static_cast<std::size_t>(slider.Index)]));
    }
    return answer;
}

// What the CLAP parameter info says: stepped parameters take whole values
// (one step between the ends is a switch), enumerated ones name each value.
ParameterAnswer fromClap(std::uint32_t index) {
    clap::ParamInfo info{};
    ParameterAnswer answer;
    if (!clapglue::DescribeParameter(index, info)) return answer;
    answer.min = static_cast<float>(info.minValue);
    answer.max = static_cast<float>(info.maxValue);
    answer.list = (info.flags & clap::ParamIsEnum) != 0;
    if ((info.flags & clap::ParamIsStepped) != 0) answer.steps = static_cast<int>(info.maxValue - info.minValue);
    answer.toggle = answer.steps == 1 && !answer.list;
    if (answer.list || answer.toggle) {
        for (double value = info.minValue; value <= info.maxValue; value += 1)
            answer.options.emplace_back(clapglue::ParameterText(info.id, value).value_or(""),
                                        static_cast<float>(value));
    }
    return answer;
}

class Lv2Bundle : public Lv2World {
protected:
    ParameterAnswer fromTurtle(std::uint32_t index) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, lv2glue::ControlPort(index));
        ParameterAnswer answer;
        LilvNode *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range(plugin, port, nullptr, &minimum, &maximum);
        answer.min = lilv_node_as_float(minimum);
        answer.max = lilv_node_as_float(maximum);
        lilv_node_free(minimum);
        lilv_node_free(maximum);
        answer.toggle = lilv_port_has_property(plugin, port, node(LV2_CORE__toggled));
        answer.list = lilv_port_has_property(plugin, port, node(LV2_CORE__enumeration));
        if (answer.toggle)
            answer.steps = 1;
        else if (lilv_port_has_property(plugin, port, node(LV2_CORE__integer)))
            answer.steps = static_cast<int>(answer.max - answer.min);
        LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
        LILV_FOREACH(scale_points, i, points) {
            const LilvScalePoint* point = lilv_scale_points_get(points, i);
            answer.options.emplace_back(lilv_node_as_string(lilv_scale_point_get_label(point)),
                                        lilv_node_as_float(lilv_scale_point_get_value(point)));
        }
        lilv_scale_points_free(points);
        // lilv keeps scale points in no particular order.
        std::sort(answer.options.begin(), answer.options.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        return answer;
    }
};

TEST_F(Lv2Bundle, Vst2PropertiesTurtleClapInfoAndTableGiveOneAnswerPerParameter) {
    TTavrinEffect effect;
    ASSERT_EQ(effect.SliderInfos.size(), PreampParameters.size());
    for (std::uint32_t k = 0; k < PreampParameters.size(); ++k) {
        const PreampParameter& parameter = PreampParameters[k];
        SCOPED_TRACE(std::string(parameter.name));
        const ParameterAnswer table = fromTable(parameter);
        EXPECT_EQ(fromVst2(effect, static_cast<std::int32_t>(parameter.id)), table);
        EXPECT_EQ(fromTurtle(k), table);
        EXPECT_EQ(fromClap(k), table);
    }
}

// The answers a format without its own texts relies on: every option's name
// reads back as the value that shows it, a position in the host's scale
// lands on the value the slider rule stores, and texts that name no value are
// refused.
TEST(HostParameters, TextsAndTheNormalisedScaleRoundTrip) {
    TTavrinEffect effect;
    for (const PreampParameter& parameter : PreampParameters) {
        SCOPED_TRACE(std::string(parameter.name));
        const auto index = static_cast<std::int32_t>(parameter.id);
        for (std::size_t p = 0; p < parameter.options.size(); ++p) {
            const std::optional<double> value = ParameterValueFromText(parameter, parameter.options[p]);
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(ParameterValueText(parameter, *value), parameter.options[p]);
        }
        for (const double normalised : {0.0, 0.3, 0.5, 0.77, 1.0, -1.0, 2.0}) {
            effect.SliderFromNormalized(index, normalised);
            const double stored = effect.SliderValues[static_cast<std::size_t>(parameter.slider)];
            EXPECT_NEAR(ParameterPlain(parameter, normalised), stored, 0.00001) << normalised;
            EXPECT_EQ(ParameterValueText(parameter, stored), effect.SliderDisplayText(index));
        }
        EXPECT_EQ(ParameterNormalised(parameter, parameter.min), 0.0);
        EXPECT_EQ(ParameterNormalised(parameter, parameter.max), 1.0);
        for (const char* refused : {"", "loud", "1.5x", "nan", "inf"})
            EXPECT_FALSE(ParameterValueFromText(parameter, refused).has_value()) << refused;
    }
    const PreampParameter& output = ParameterNamed("Output");
    EXPECT_EQ(ParameterValueFromText(output, "-6.2"), -6.0);
    EXPECT_EQ(ParameterValueFromText(output, "99"), 24.0);
    EXPECT_EQ(ParameterValueText(output, -6.0), "-6.00");
    EXPECT_EQ(ParameterWithId(ParameterNamed("Oversample").id), &ParameterNamed("Oversample"));
    EXPECT_EQ(ParameterWithId(static_cast<std::uint32_t>(PreampParameters.size())), nullptr);
}

}  // namespace
