// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/AudioBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The same four samples at a time, in the compiler's vector types: packed
// conversions and compares (SSE2 on every target), the same rounding as one
// at a time.
typedef double Doubles4 __attribute__((vector_size(4 * sizeof(double))));
typedef float Floats4 __attribute__((vector_size(4 * sizeof(float))));
typedef std::int64_t Lanes4 __attribute__((vector_size(4 * sizeof(std::int64_t))));

// Silence in place, lane by lane, where the magnitude passes `largest` or is
// not a number. (Vectors pass by reference: their calling convention would
// depend on the instruction set.)
void silenceBeyond(Doubles4& values, double largest) {
    // Every bit but the sign bit: the magnitude.
    const Doubles4 magnitude = reinterpret_cast<Doubles4>(reinterpret_cast<Lanes4>(values) & 0x7fffffffffffffff);
    values = magnitude <= largest ? values : Doubles4{};
}

void widen(const float* from, double* to, std::int32_t count) {
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Floats4 narrow;
        std::memcpy(&narrow, from + i, sizeof narrow);
        const Doubles4 wide = __builtin_convertvector(narrow, Doubles4);
        std::memcpy(to + i, &wide, sizeof wide);
    }
    for (; i < count; ++i) to[i] = static_cast<double>(from[i]);
}

void narrowForHost(const double* from, float* to, std::int32_t count) {
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Doubles4 wide;
        std::memcpy(&wide, from + i, sizeof wide);
        silenceBeyond(wide, static_cast<double>(std::numeric_limits<float>::max()));
        const Floats4 narrow = __builtin_convertvector(wide, Floats4);
        std::memcpy(to + i, &narrow, sizeof narrow);
    }
    for (; i < count; ++i) to[i] = toHostSample<float>(from[i]);
}

void guardForHost(double* samples, std::int32_t count) {
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Doubles4 values;
        std::memcpy(&values, samples + i, sizeof values);
        silenceBeyond(values, std::numeric_limits<double>::max());
        std::memcpy(samples + i, &values, sizeof values);
    }
    for (; i < count; ++i) samples[i] = toHostSample<double>(samples[i]);
}

// The two-channel case frame by frame, through the slots.
template <typename Sample>
void processStereoFrames(TTavrin& runtime, const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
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

// Double precision needs no conversion: the runtime's block path works on
// the host's buffers, and the guard runs over the outputs afterwards.
bool processStereoBlock(TTavrin& runtime, const double* const* inputs, double* const* outputs, std::int32_t frames) {
    if (!runtime.DoSampleBlock(inputs, outputs, frames)) {
        return false;
    }
    guardForHost(outputs[0], frames);
    guardForHost(outputs[1], frames);
    return true;
}

// Single precision goes through the block path in stretches, widened into
// and narrowed out of buffers on the stack.
bool processStereoBlock(TTavrin& runtime, const float* const* inputs, float* const* outputs, std::int32_t frames) {
    // Frames per stretch: 16 KiB of stack for the four channel buffers.
    constexpr std::int32_t kStretch = 512;
    double in[2][kStretch];
    double out[2][kStretch];
    const double* const wideInputs[2] = {in[0], in[1]};
    double* const wideOutputs[2] = {out[0], out[1]};
    for (std::int32_t done = 0; done < frames; done += kStretch) {
        const std::int32_t count = std::min(frames - done, kStretch);
        widen(inputs[0] + done, in[0], count);
        widen(inputs[1] + done, in[1], count);
        if (!runtime.DoSampleBlock(wideInputs, wideOutputs, count)) {
            // Only ever on the first stretch: a runtime has the path or not.
            return false;
        }
        narrowForHost(out[0], outputs[0] + done, count);
        narrowForHost(out[1], outputs[1] + done, count);
    }
    return true;
}

// Two channels go through the runtime's block path when it has one.
template <typename Sample>
void processStereo(TTavrin& runtime, const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
    if (!processStereoBlock(runtime, inputs, outputs, frames)) {
        processStereoFrames(runtime, inputs, outputs, frames);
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
