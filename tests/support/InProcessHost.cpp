// SPDX-License-Identifier: GPL-3.0-or-later
#include "InProcessHost.h"

#include "HostedInstance.h"
#include "PluginLibrary.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Feeds the input through the instance block by block in the given sample type, which also picks
// the single or double precision process call. Separate channel buffers are reused for each block,
// and the outputs are interleaved into the result as floats.
template <typename Sample>
Audio processBlocks(HostedInstance& instance, const Audio& input, int blockSize) {
    const int inputs = instance.record()->numInputs;
    const int outputs = instance.record()->numOutputs;
    std::vector<std::vector<Sample>> in(inputs, std::vector<Sample>(blockSize));
    std::vector<std::vector<Sample>> out(outputs, std::vector<Sample>(blockSize));
    std::vector<Sample*> inPointers, outPointers;
    for (auto& buffer : in) inPointers.push_back(buffer.data());
    for (auto& buffer : out) outPointers.push_back(buffer.data());

    Audio result{outputs, input.sampleRate, {}};
    for (std::size_t start = 0; start < input.frames(); start += blockSize) {
        // The last block may be shorter: 1000 frames in blocks of 512 make one of 512 and one of
        // 488.
        const int frames = static_cast<int>(std::min<std::size_t>(blockSize, input.frames() - start));
        for (int c = 0; c < inputs; ++c) {
            // Input that is not mono needs at least as many channels as the plug-in has inputs.
            for (int i = 0; i < frames; ++i) in[c][i] = input.at(start + i, input.channels == 1 ? 0 : c);
        }
        instance.process(inPointers.data(), outPointers.data(), frames);
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < outputs; ++c) result.samples.push_back(static_cast<float>(out[c][i]));
        }
    }
    return result;
}

// Loaded once and kept for the whole run, as grombler-render keeps its library.
const PluginLibrary& loadedLibrary(const std::string& path) {
    static std::map<std::string, std::unique_ptr<PluginLibrary>> libraries;
    std::unique_ptr<PluginLibrary>& library = libraries[path];
    // A library that failed to load keeps its entry too, so asking for it again throws again
    // without another attempt.
    if (!library) library = std::make_unique<PluginLibrary>(path);
    if (!library->loaded()) throw std::runtime_error("the reference host cannot load " + path);
    return *library;
}

}  // namespace

Audio processInProcess(const char* library, const Audio& input, const InProcessSettings& settings) {
    HostedInstance instance(loadedLibrary(library).entry("VSTPluginMain"));
    if (!instance.created()) throw std::runtime_error("no instance from the reference host");
    instance.start(static_cast<float>(input.sampleRate), settings.blockSize);
    // Comes before the parameters, so that values set explicitly win over those in the restored
    // state.
    if (settings.state) {
        void* data = nullptr;
        const vst2::IntPtr size = instance.dispatch(vst2::effGetChunk, 1, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The callback gets a copy of the plug-in's bytes, or an empty vector when the plug-in
        // gave none.
        std::vector<unsigned char> state =
            settings.state(size > 0 && bytes != nullptr ? std::vector<unsigned char>(bytes, bytes + size)
                                                        : std::vector<unsigned char>());
        // An answer of 0 counts as a refusal, so a test cannot go on with a state that was not
        // taken.
        if (instance.dispatch(vst2::effSetChunk, 1, static_cast<vst2::IntPtr>(state.size()), state.data()) == 0)
            throw std::runtime_error("the reference host's state was refused");
    }
    for (const auto& [index, value] : settings.parameters) instance.setParameter(index, value);
    Audio result = settings.doublePrecision ? processBlocks<double>(instance, input, settings.blockSize)
                                            : processBlocks<float>(instance, input, settings.blockSize);
    // Switches processing off before the instance's destructor sends effClose.
    instance.dispatch(vst2::effMainsChanged, 0, 0);
    return result;
}
