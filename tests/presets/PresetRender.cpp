/*
 * Pairs a preset's values with their parameter ids, then either posts them to a live instance or
 * hands them to a render as settings, so both routes share one list.
 */
#include "PresetRender.h"

#include "InstanceHost.h"

std::vector<ParameterValue> FactoryPresetValues(const FactoryPreset& preset) {
    std::vector<ParameterValue> values;
    // The preset's values follow the order of PreampParameters, so one index serves both.
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        values.push_back({PreampParameters[p].id, preset.values[p]});
    return values;
}

void ApplyFactoryPreset(PreampInstance& instance, const FactoryPreset& preset) {
    for (const ParameterValue& value : FactoryPresetValues(preset)) instance.PostParameterChange(value.id, value.value);
}

std::vector<float> RenderThroughPreset(const FactoryPreset& preset, const std::vector<float>& input, int sampleRate) {
    InstanceRenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.values = FactoryPresetValues(preset);
    return RenderThroughInstance(input, settings);
}
