// SPDX-License-Identifier: GPL-3.0-or-later
// A host written against the format-neutral instance: it renders a signal
// through a PreampInstance with settings in each parameter's own units, in
// blocks of a size, with changes timed within them, the way a format's glue
// drives it. A format's tests compare their own host's render with this one,
// so they only need to check their translation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "effect/PreampInstance.h"

struct InstanceRenderSettings {
    double sampleRate = 48000;
    std::uint32_t blockSize = 512;
    // Set before the first block, by id, in the parameter's own units.
    std::vector<ParameterValue> values;
    // Changes at frames of the whole render (not of a block), in order; each
    // lands in the block that holds its frame, at its offset there.
    std::vector<TimedParameterChange> changes;
};

// The left output of the instance for a mono input (fed to both inputs);
// both outputs carry the same signal.
std::vector<float> RenderThroughInstance(std::span<const float> input, const InstanceRenderSettings& settings);
