// A factory preset applied to a fresh instance through the ordinary parameter
// path (PostParameterChange, as every format's glue calls it), and a signal
// rendered through it.
#pragma once

#include <span>
#include <vector>

#include "effect/FactoryPresets.h"
#include "effect/PreampInstance.h"

void ApplyFactoryPreset(PreampInstance& instance, const FactoryPreset& preset);

// The left output for a mono input at the given rate, with the latency's worth
// of silence rendered after it so that the tail is heard too.
std::vector<float> RenderThroughPreset(const FactoryPreset& preset, std::span<const float> input, double sampleRate);
