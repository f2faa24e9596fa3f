#include "PresetRender.h"

#include <algorithm>

void ApplyFactoryPreset(PreampInstance& instance, const FactoryPreset& preset) {
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        instance.PostParameterChange(PreampParameters[p].id, preset.values[p]);
}

std::vector<float> RenderThroughPreset(const FactoryPreset& preset, std::span<const float> input, double sampleRate) {
    constexpr std::size_t BlockFrames = 512;
    // More than any latency the instance reports (at most a few hundred frames).
    constexpr std::size_t TailFrames = 4096;
    PreampInstance instance(sampleRate);
    instance.Activate();
    ApplyFactoryPreset(instance, preset);
    // One silent block takes the settings (and reports the latency) first.
    std::vector<float> padded(BlockFrames, 0.0f);
    padded.insert(padded.end(), input.begin(), input.end());
    std::vector<float> output(padded.size() + TailFrames), right(BlockFrames);
    padded.resize(output.size(), 0.0f);
    for (std::size_t at = 0; at < padded.size(); at += BlockFrames) {
        const auto frames = static_cast<std::uint32_t>(std::min(BlockFrames, padded.size() - at));
        const float* in[2] = {padded.data() + at, padded.data() + at};
        float* out[2] = {output.data() + at, right.data()};
        instance.Process(in, out, frames);
    }
    const auto latency = std::min(TailFrames, static_cast<std::size_t>(std::max(0, instance.Latency())));
    const auto first = output.begin() + static_cast<std::ptrdiff_t>(BlockFrames + latency);
    return std::vector<float>(first, first + static_cast<std::ptrdiff_t>(input.size()));
}
