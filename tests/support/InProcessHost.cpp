#include "InProcessHost.h"

#include "platform/vst2/AEffect.h"

#include <dlfcn.h>
#include <algorithm>
#include <stdexcept>

namespace {

vst2::IntPtr VST_CALL referenceHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

template <typename Sample>
Audio processBlocks(vst2::AEffect* effect, const Audio& input, int blockSize) {
    const int inputs = effect->numInputs;
    const int outputs = effect->numOutputs;
    std::vector<std::vector<Sample>> in(inputs, std::vector<Sample>(blockSize));
    std::vector<std::vector<Sample>> out(outputs, std::vector<Sample>(blockSize));
    std::vector<Sample*> inPointers, outPointers;
    for (auto& buffer : in) inPointers.push_back(buffer.data());
    for (auto& buffer : out) outPointers.push_back(buffer.data());

    Audio result{outputs, input.sampleRate, {}};
    for (std::size_t start = 0; start < input.frames(); start += blockSize) {
        const int frames = static_cast<int>(std::min<std::size_t>(blockSize, input.frames() - start));
        for (int c = 0; c < inputs; ++c) {
            for (int i = 0; i < frames; ++i) in[c][i] = input.at(start + i, input.channels == 1 ? 0 : c);
        }
        if constexpr (sizeof(Sample) == sizeof(double)) {
            effect->processDoubleReplacing(effect, inPointers.data(), outPointers.data(), frames);
        } else {
            effect->processReplacing(effect, inPointers.data(), outPointers.data(), frames);
        }
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < outputs; ++c) result.samples.push_back(static_cast<float>(out[c][i]));
        }
    }
    return result;
}

}  // namespace

Audio processInProcess(const char* library, const Audio& input, const InProcessSettings& settings) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(dlerror());
    using Entry = vst2::AEffect*(VST_CALL*)(vst2::HostCallback);
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "VSTPluginMain"));
    vst2::AEffect* effect = entry != nullptr ? entry(referenceHost) : nullptr;
    if (effect == nullptr) throw std::runtime_error("no instance from the reference host");

    effect->dispatcher(effect, vst2::effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(input.sampleRate));
    effect->dispatcher(effect, vst2::effSetBlockSize, 0, settings.blockSize, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    for (const auto& [index, value] : settings.parameters) effect->setParameter(effect, index, value);
    Audio result = settings.doublePrecision ? processBlocks<double>(effect, input, settings.blockSize)
                                            : processBlocks<float>(effect, input, settings.blockSize);
    effect->dispatcher(effect, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    return result;  // the library stays loaded, as grombler-render keeps it
}
