// One effect instance, driven through the VST 2.x binary interface the way a
// host does: created and opened with the sample rate and block size set,
// resumed for processing, suspended and closed when it goes away.
#pragma once

#include "HostCallback.h"
#include "PluginLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

class PluginInstance {
public:
    // Creates, opens and configures an instance; throws RenderError when the
    // plug-in refuses or its record is not a usable effect.
    PluginInstance(const PluginLibrary& library, double sampleRate, int blockSize);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    int numInputs() const { return effect_->numInputs; }
    int numOutputs() const { return effect_->numOutputs; }
    int numParameters() const { return effect_->numParams; }
    bool canProcessDouble() const {
        return (effect_->flags & vst2::effFlagsCanDoubleReplacing) != 0 && effect_->processDoubleReplacing != nullptr;
    }
    bool hasChunks() const { return (effect_->flags & vst2::effFlagsProgramChunks) != 0; }
    // The delay the plug-in reports now; it may change after resuming and
    // after processing, so callers read it again when it matters.
    int latency() const { return effect_->initialDelay > 0 ? effect_->initialDelay : 0; }

    std::string effectName() const;
    std::string parameterName(int index) const;
    std::string parameterLabel(int index) const;
    std::string parameterDisplay(int index) const;
    float parameter(int index) const;
    void setParameter(int index, float normalised);

    std::vector<std::uint8_t> chunk() const;
    void setChunk(const std::vector<std::uint8_t>& bytes);

    void resume();
    void suspend();
    // One block; the host's transport position advances by frames.
    void process(float** inputs, float** outputs, int frames);
    void process(double** inputs, double** outputs, int frames);

private:
    std::string text(vst2::Int32 opcode, int index) const;
    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) const;

    HostContext context_;
    vst2::AEffect* effect_ = nullptr;
    bool resumed_ = false;
};
