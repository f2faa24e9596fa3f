/*
 * Crossfades between an effect's output and its delayed input, chunk by chunk. For each chunk
 * TakeDry comes before the effect runs and Mix after it; Mix then stores the chunk's tail in
 * history, where the next chunk finds its delayed samples. While the effect alone is heard,
 * RememberTail keeps history current instead.
 */
#include "effect/BypassMix.h"

#include <algorithm>

void BypassMix::Restart() {
    position = 0;
    for (auto& channel : history) channel.fill(0.0);
    dryFrames = 0;
}

template <typename Sample>
void BypassMix::TakeDry(const Sample* const* inputs, std::uint32_t frames) {
    dryFrames = std::min(frames, ChunkFrames);
    for (std::uint32_t channel = 0; channel < Channels; ++channel)
        std::copy(inputs[channel], inputs[channel] + dryFrames, dry[channel].begin());
}

template <typename Sample>
void BypassMix::Mix(Sample* const* outputs, std::uint32_t delay) {
    // Also keeps MaxDelay - delay below from wrapping around.
    delay = std::min(delay, MaxDelay);
    for (std::uint32_t i = 0; i < dryFrames; ++i) {
        // The position moves before it is used, so a fade to dry starts at 1/256, and one reversed
        // midway turns back from where it is.
        if (target && position < RampFrames) ++position;
        if (!target && position > 0) --position;
        if (position == 0) continue;
        for (std::uint32_t channel = 0; channel < Channels; ++channel) {
            // With a delay of 4, frame 1 needs the sample 3 before this chunk: history index 16 -
            // 4 + 1 = 13, where 15 is the newest.
            const auto delayed =
                static_cast<Sample>(i >= delay ? dry[channel][i - delay] : history[channel][MaxDelay - delay + i]);
            Sample& out = outputs[channel][i];
            // Fully bypassed, the output is the dry sample itself.
            out = position == RampFrames
                      ? delayed
                      : out + (delayed - out) * (static_cast<Sample>(position) / static_cast<Sample>(RampFrames));
        }
    }
    const double* kept[Channels] = {dry[0].data(), dry[1].data()};
    RememberTail(kept, dryFrames);
}

template <typename Sample>
void BypassMix::RememberTail(const Sample* const* inputs, std::uint32_t frames) {
    for (std::uint32_t channel = 0; channel < Channels; ++channel) {
        const Sample* input = inputs[channel];
        auto& kept = history[channel];
        if (frames >= MaxDelay) {
            std::copy(input + frames - MaxDelay, input + frames, kept.begin());
            continue;
        }
        // For 5 frames the newest 11 samples move to the front and the input fills the last 5
        // places.
        std::copy(kept.begin() + frames, kept.end(), kept.begin());
        std::copy(input, input + frames, kept.end() - frames);
    }
}

template void BypassMix::TakeDry(const float* const*, std::uint32_t);
template void BypassMix::TakeDry(const double* const*, std::uint32_t);
template void BypassMix::Mix(float* const*, std::uint32_t);
template void BypassMix::Mix(double* const*, std::uint32_t);
template void BypassMix::RememberTail(const float* const*, std::uint32_t);
template void BypassMix::RememberTail(const double* const*, std::uint32_t);
