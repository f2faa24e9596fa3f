// The factory bank against the effect: each preset, its values sent through
// the instance's ordinary parameter path, leaves sliders that the panel's
// menu recognises as that preset, and a knob moved by one dial step away
// from it leaves no preset matched. Presets are also told apart by name in
// any case, and unknown names find nothing.
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "effect/FactoryPresets.h"
#include "effect/PreampInstance.h"

namespace {

using Settings = std::array<double, PreampParameters.size()>;

// A preset row names every parameter: one column short or one over does not
// compile, so adding a parameter cannot leave the bank filling it with 0.
template <std::size_t... Columns>
constexpr bool RowOfColumnsCompiles(std::index_sequence<Columns...>) {
    return std::is_constructible_v<FactoryPresetValues, decltype(static_cast<double>(Columns))...>;
}
static_assert(RowOfColumnsCompiles(std::make_index_sequence<PreampParameters.size()>()));
static_assert(!RowOfColumnsCompiles(std::make_index_sequence<PreampParameters.size() - 1>()));
static_assert(!RowOfColumnsCompiles(std::make_index_sequence<PreampParameters.size() + 1>()));

// The sliders after one block with every value of the preset posted.
Settings SettingsAfter(const Settings& values) {
    PreampInstance instance(48000);
    instance.Activate();
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        instance.PostParameterChange(PreampParameters[p].id, values[p]);
    std::vector<float> silence(64, 0.0f), left(64), right(64);
    const float* in[2] = {silence.data(), silence.data()};
    float* out[2] = {left.data(), right.data()};
    instance.Process(in, out, 64);
    Settings settings{};
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        settings[p] = instance.Effect().SliderValues[PreampParameters[p].slider];
    return settings;
}

TEST(FactoryPresets, EachPresetsSettingsMatchItAndOneStepAwayMatchNone) {
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        SCOPED_TRACE(std::string(preset.name));
        EXPECT_EQ(MatchingFactoryPreset(SettingsAfter(preset.values)), &preset);
        for (std::size_t p = 0; p < PreampParameters.size(); ++p) {
            const PreampParameter& parameter = PreampParameters[p];
            if (parameter.name == "Standby") continue;  // in standby no preset applies anyway
            Settings moved = preset.values;
            const double step = parameter.panelStep > 0 ? parameter.panelStep : parameter.step;
            moved[p] += moved[p] + step <= parameter.max ? step : -step;
            EXPECT_EQ(MatchingFactoryPreset(SettingsAfter(moved)), nullptr) << parameter.name;
        }
    }
}

TEST(FactoryPresets, NamesAreFoundInAnyCaseAndNothingElse) {
    EXPECT_EQ(FactoryPresetNamed("edge of breakup"), FactoryPresetNamed("Edge of Breakup"));
    EXPECT_NE(FactoryPresetNamed("EDGE OF BREAKUP"), nullptr);
    EXPECT_EQ(FactoryPresetNamed("Edge of"), nullptr);
    EXPECT_EQ(FactoryPresetNamed(""), nullptr);
    EXPECT_EQ(FactoryPresetSlug(*FactoryPresetNamed("Edge of Breakup")), "edge-of-breakup");
}

}  // namespace
