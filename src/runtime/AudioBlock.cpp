#include "runtime/AudioBlock.h"

#include <cmath>
#include <limits>

#include "platform/os/DenormalGuard.h"
#include "runtime/Tavrin.h"

namespace {

// A sample the host's precision cannot hold as a finite number (NaN, an
// infinity, a double beyond the float range) leaves as silence: in the host
// it would spread through every bus and effect after this one and stay there.
// Every finite value leaves as the nearest value of the host's precision.
template <typename Sample>
Sample toHostSample(double value) {
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<Sample>::max()))) {
        return Sample{0};
    }
    return static_cast<Sample>(value);
}

template <typename Sample>
void processStereo(TTavrin& runtime, const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
    const Sample* inLeft = inputs[0];
    const Sample* inRight = inputs[1];
    Sample* outLeft = outputs[0];
    Sample* outRight = outputs[1];
    auto& slots = runtime.SampleSlots;
    for (std::int32_t i = 0; i < frames; ++i) {
        slots[0] = static_cast<double>(inLeft[i]);
        slots[1] = static_cast<double>(inRight[i]);
        runtime.DoSample();
        outLeft[i] = toHostSample<Sample>(slots[0]);
        outRight[i] = toHostSample<Sample>(slots[1]);
    }
}

template <typename Sample>
void processChannels(TTavrin& runtime, const Sample* const* inputs, Sample* const* outputs, std::int32_t frames,
                     std::int32_t channels) {
    auto& slots = runtime.SampleSlots;
    for (std::int32_t i = 0; i < frames; ++i) {
        for (std::int32_t c = 0; c < channels; ++c) {
            slots[static_cast<std::size_t>(c)] = static_cast<double>(inputs[c][i]);
        }
        runtime.DoSample();
        for (std::int32_t c = 0; c < channels; ++c) {
            outputs[c][i] = toHostSample<Sample>(slots[static_cast<std::size_t>(c)]);
        }
    }
}

template <typename Sample>
void processBlock(TTavrin& runtime, const Sample* const* inputs, Sample* const* outputs, std::int32_t frames,
                  std::int32_t channels) {
    const DenormalGuard denormals;
    runtime.DoBlock();
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) {
        return;
    }
    if (channels == 2) {
        processStereo(runtime, inputs, outputs, frames);
    } else {
        processChannels(runtime, inputs, outputs, frames, channels);
    }
}

}  // namespace

void ProcessAudioBlock(TTavrin& runtime, const float* const* inputs, float* const* outputs, std::int32_t frames,
                       std::int32_t channels) {
    processBlock(runtime, inputs, outputs, frames, channels);
}

void ProcessAudioBlock(TTavrin& runtime, const double* const* inputs, double* const* outputs, std::int32_t frames,
                       std::int32_t channels) {
    processBlock(runtime, inputs, outputs, frames, channels);
}
