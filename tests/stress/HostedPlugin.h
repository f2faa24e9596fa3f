// SPDX-License-Identifier: GPL-3.0-or-later
// One plug-in instance driven the way a host drives it, and what the stress
// and fuzz suites feed it.
#pragma once

#include "HostedPreamp.h"

#include <cmath>
#include <cstdint>
#include <vector>

using HostedPlugin = HostedPreamp;

// Host parameter numbers the suites name: a parameter's place in the table.
inline constexpr vst2::Int32 kStandby = ParameterIndex("Standby");
inline constexpr vst2::Int32 kOversample = ParameterIndex("Oversample");
inline constexpr vst2::Int32 kParameterCount = static_cast<vst2::Int32>(PreampParameters.size());

// The normalised host value that selects an oversampling setting (0 to 3).
inline float OversampleSetting(int setting) { return static_cast<float>(setting) / 3.0f; }

// Two input and two output channels of one block, with the pointer arrays a
// host passes.
template <typename Sample>
struct StereoBuffers {
    explicit StereoBuffers(std::size_t frames)
        : inputLeft(frames), inputRight(frames), outputLeft(frames), outputRight(frames) {}

    Sample** inputs() {
        inputPointers[0] = inputLeft.data();
        inputPointers[1] = inputRight.data();
        return inputPointers;
    }
    Sample** outputs() {
        outputPointers[0] = outputLeft.data();
        outputPointers[1] = outputRight.data();
        return outputPointers;
    }

    std::vector<Sample> inputLeft, inputRight, outputLeft, outputRight;
    Sample* inputPointers[2] = {};
    Sample* outputPointers[2] = {};
};

// A small deterministic noise source (xorshift), the same sequence on every
// platform and in every thread that owns one.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state(seed | 1) {}
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Uniform in [-1, 1).
    double sample() { return static_cast<double>(next() >> 11) * 0x1.0p-52 - 1.0; }
    // Uniform in [0, bound).
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }
    float unit() { return static_cast<float>(static_cast<double>(next() >> 11) * 0x1.0p-53); }

private:
    std::uint64_t state;
};

template <typename Sample>
void FillWithNoise(std::vector<Sample>& samples, NoiseSource& noise, double amplitude = 1.0) {
    for (Sample& s : samples) s = static_cast<Sample>(amplitude * noise.sample());
}

// True when the sample is a number a validator accepts: finite and not
// subnormal.
template <typename Sample>
bool IsCleanSample(Sample s) {
    const int kind = std::fpclassify(s);
    return kind == FP_ZERO || kind == FP_NORMAL;
}

// Processes one block of noise; false when any output sample is not finite.
template <typename Sample>
bool ProcessNoiseBlock(HostedPlugin& plugin, StereoBuffers<Sample>& buffers, int frames, NoiseSource& noise) {
    for (int i = 0; i < frames; ++i) {
        buffers.inputLeft[static_cast<std::size_t>(i)] = static_cast<Sample>(noise.sample());
        buffers.inputRight[static_cast<std::size_t>(i)] = static_cast<Sample>(noise.sample());
    }
    plugin.process(buffers.inputs(), buffers.outputs(), frames);
    for (int i = 0; i < frames; ++i) {
        if (!std::isfinite(buffers.outputLeft[static_cast<std::size_t>(i)]) ||
            !std::isfinite(buffers.outputRight[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}
