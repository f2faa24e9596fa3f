// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceHost.h"

#include <algorithm>

// Renders mono input through a fresh instance: the starting values are posted before activation,
// the timed changes go in with the block they fall into.
std::vector<float> RenderThroughInstance(std::span<const float> input, const InstanceRenderSettings& settings) {
    PreampInstance instance{settings.sampleRate};
    for (const ParameterValue& value : settings.values) instance.PostParameterChange(value.id, value.value);
    instance.Activate();

    std::vector<float> left(input.size()), right(input.size());
    std::vector<TimedParameterChange> inBlock;
    auto change = settings.changes.begin();
    // A block size of 0 would keep the loop from advancing.
    const std::uint32_t blockSize = std::max<std::uint32_t>(settings.blockSize, 1);
    for (std::size_t start = 0; start < input.size(); start += blockSize) {
        const auto frames = static_cast<std::uint32_t>(std::min<std::size_t>(blockSize, input.size() - start));
        inBlock.clear();
        // The cursor only moves forward, so changes must be sorted by offset. With blocks of 512,
        // offset 700 arrives in the second block at 188.
        for (; change != settings.changes.end() && change->offset < start + frames; ++change)
            inBlock.push_back({change->id, change->value, static_cast<std::uint32_t>(change->offset - start)});
        const float* in[2] = {input.data() + start, input.data() + start};
        float* out[2] = {left.data() + start, right.data() + start};
        instance.Process(in, out, frames, inBlock);
    }
    instance.Deactivate();
    // Both inputs carried the same samples; only the left output is returned.
    return left;
}
