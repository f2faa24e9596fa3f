/*
 * Fades between the effect's output and a delayed copy of the input. For each chunk TakeDry runs
 * before the effect and Mix after it; Mix ends by storing the chunk's tail, from which the next
 * chunk's first delayed samples come.
 */
#include "effect/BypassMix.h"

#include <algorithm>

template <typename Sample>
void BypassMix::TakeDry(const Sample* input, std::uint32_t frames) {
    dryFrames = std::min(frames, ChunkFrames);
    std::copy(input, input + dryFrames, dry.begin());
}

template <typename Sample>
void BypassMix::Mix(Sample* const* outputs, std::uint32_t channels, std::uint32_t delay) {
    delay = std::min(delay, MaxDelay);
    for (std::uint32_t i = 0; i < dryFrames; ++i) {
        // Switching back during a fade reverses from the current position, so the mix never jumps.
        if (target && position < RampFrames) ++position;
        if (!target && position > 0) --position;
        if (position == 0) continue;
        // With a delay of 4, frame 1 reads history[13], three samples before the chunk, and frame
        // 4 reads dry[0].
        const auto delayed = static_cast<Sample>(i >= delay ? dry[i - delay] : history[MaxDelay - delay + i]);
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            Sample& out = outputs[channel][i];
            // Fully bypassed, the output is the dry sample itself.
            out = position == RampFrames
                      ? delayed
                      : out + (delayed - out) * (static_cast<Sample>(position) / static_cast<Sample>(RampFrames));
        }
    }
    RememberTail(dry.data(), dryFrames);
}

template <typename Sample>
void BypassMix::RememberTail(const Sample* input, std::uint32_t frames) {
    if (frames >= MaxDelay) {
        std::copy(input + frames - MaxDelay, input + frames, history.begin());
        return;
    }
    // A short chunk slides the history: 10 frames keep its newest 6 samples and append all 10.
    std::copy(history.begin() + frames, history.end(), history.begin());
    std::copy(input, input + frames, history.end() - frames);
}

template void BypassMix::TakeDry(const float*, std::uint32_t);
template void BypassMix::TakeDry(const double*, std::uint32_t);
template void BypassMix::Mix(float* const*, std::uint32_t, std::uint32_t);
template void BypassMix::Mix(double* const*, std::uint32_t, std::uint32_t);
template void BypassMix::RememberTail(const float*, std::uint32_t);
template void BypassMix::RememberTail(const double*, std::uint32_t);
