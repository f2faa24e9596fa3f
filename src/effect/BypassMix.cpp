#include "effect/BypassMix.h"

#include <algorithm>
#include <cstring>

void BypassMix::TakeDry(const float* input, std::uint32_t frames) {
    dryFrames = std::min(frames, ChunkFrames);
    std::memcpy(dry.data(), input, dryFrames * sizeof(float));
}

void BypassMix::Mix(float* const* outputs, std::uint32_t channels, std::uint32_t delay) {
    delay = std::min(delay, MaxDelay);
    for (std::uint32_t i = 0; i < dryFrames; ++i) {
        if (target && position < RampFrames) ++position;
        if (!target && position > 0) --position;
        if (position == 0) continue;
        const float delayed = i >= delay ? dry[i - delay] : history[MaxDelay - delay + i];
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            float& out = outputs[channel][i];
            // Fully bypassed, the output is the dry sample itself.
            out = position == RampFrames
                      ? delayed
                      : out + (delayed - out) * (static_cast<float>(position) / static_cast<float>(RampFrames));
        }
    }
    RememberTail(dry.data(), dryFrames);
}

void BypassMix::RememberTail(const float* input, std::uint32_t frames) {
    if (frames >= MaxDelay) {
        std::memcpy(history.data(), input + frames - MaxDelay, MaxDelay * sizeof(float));
        return;
    }
    std::memmove(history.data(), history.data() + frames, (MaxDelay - frames) * sizeof(float));
    std::memcpy(history.data() + MaxDelay - frames, input, frames * sizeof(float));
}
