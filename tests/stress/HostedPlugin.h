// One plug-in instance driven the way a host drives it: created through the
// library's entry function and spoken to only through the AEffect record,
// except where a test needs the adapter behind it (its lock, its editor).
#pragma once

#include "editor/COrvelEditor.h"
#include "host/COrvel.h"
#include "host/PluginEntry.h"
#include "platform/vst2/AEffect.h"

#include <cmath>
#include <cstdint>
#include <vector>

// A host that answers only the version question; it keeps no state, so any
// thread may reach it.
inline vst2::IntPtr VST_CALL StatelessHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*,
                                           float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class HostedPlugin {
public:
    HostedPlugin() : effect(CreateEffectInstance(StatelessHost)) {}
    ~HostedPlugin() {
        if (effect != nullptr) dispatch(vst2::effClose);
    }
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    bool created() const { return effect != nullptr; }
    vst2::AEffect* record() const { return effect; }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        const vst2::IntPtr answer = effect->dispatcher(effect, opcode, index, value, ptr, opt);
        if (opcode == vst2::effClose) effect = nullptr;
        return answer;
    }

    // What a host does before the first block: open, rate, block size, on.
    void start(float sampleRate, vst2::Int32 maxBlockSize) {
        dispatch(vst2::effOpen);
        dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
        dispatch(vst2::effSetBlockSize, 0, maxBlockSize);
        dispatch(vst2::effMainsChanged, 0, 1);
    }

    void setParameter(vst2::Int32 index, float value) { effect->setParameter(effect, index, value); }
    float getParameter(vst2::Int32 index) { return effect->getParameter(effect, index); }

    void process(float** inputs, float** outputs, vst2::Int32 frames) {
        effect->processReplacing(effect, inputs, outputs, frames);
    }
    void process(double** inputs, double** outputs, vst2::Int32 frames) {
        effect->processDoubleReplacing(effect, inputs, outputs, frames);
    }

    COrvel& adapter() const { return *static_cast<COrvel*>(static_cast<AudioEffect*>(effect->object)); }
    COrvelEditor& editor() const { return *dynamic_cast<COrvelEditor*>(adapter().getEditor()); }

private:
    vst2::AEffect* effect;
};

// The host parameter numbers of the effect, in declaration order.
enum PluginParameter : vst2::Int32 {
    kInputCutoff,
    kInputResonance,
    kGain,
    kStages,
    kStandby,
    kBass,
    kMiddle,
    kTreble,
    kOutput,
    kOversample,
    kParameterCount
};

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
