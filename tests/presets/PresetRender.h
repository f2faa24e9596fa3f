// A factory preset as the instance takes it: its values sent through the
// ordinary parameter path (PostParameterChange, as every format's glue calls
// it), for rendering with the instance host and for saving the state.
#pragma once

#include <vector>

#include "effect/FactoryPresets.h"
#include "effect/PreampInstance.h"

// The preset's values by parameter id, in each parameter's own units.
std::vector<ParameterValue> FactoryPresetValues(const FactoryPreset& preset);

void ApplyFactoryPreset(PreampInstance& instance, const FactoryPreset& preset);

// A mono input through the instance set to the preset (the left output).
std::vector<float> RenderThroughPreset(const FactoryPreset& preset, const std::vector<float>& input, int sampleRate);
