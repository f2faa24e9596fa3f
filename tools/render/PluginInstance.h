// SPDX-License-Identifier: GPL-3.0-or-later
// One effect instance, driven through the VST 2.x binary interface the way a
// host does: created and opened with the sample rate and block size set,
// resumed for processing, suspended and closed when it goes away.
#pragma once

#include "EffectParameters.h"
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
    bool canProcessDouble() const {
        return (effect_->flags & vst2::effFlagsCanDoubleReplacing) != 0 && effect_->processDoubleReplacing != nullptr;
    }
    bool hasChunks() const { return (effect_->flags & vst2::effFlagsProgramChunks) != 0; }
    // The delay the plug-in reports now; it may change after resuming and
    // after processing, so callers read it again when it matters.
    int latency() const { return effect_->initialDelay > 0 ? effect_->initialDelay : 0; }
    // The delay a render sees: the plug-in may only know it once it has seen
    // a block, so it is given an empty one first. The instance must be
    // resumed.
    int settledLatency();

    vst2::Int32 uniqueId() const { return effect_->uniqueID; }
    vst2::Int32 version() const { return effect_->version; }
    int numPrograms() const { return effect_->numPrograms; }
    std::string effectName() const;
    std::string vendorName() const;
    std::string productName() const;
    vst2::Int32 vendorVersion() const;
    EffectParameters& parameters() { return parameters_; }
    const EffectParameters& parameters() const { return parameters_; }

    void setProgram(int program);
    std::string programName() const;
    void setProgramName(const std::string& name);

    // The state of the current program (preset) or of every program (bank).
    enum class ChunkScope { Bank = 0, Program = 1 };
    std::vector<std::uint8_t> chunk(ChunkScope scope) const;
    // False when the plug-in refuses the bytes. A plug-in that answers 0 (as
    // many do even for a state they took) is asked for its state again: it
    // took the bytes when it now holds them, or at least something new.
    bool setChunk(const std::vector<std::uint8_t>& bytes, ChunkScope scope);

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
    EffectParameters parameters_;
    bool resumed_ = false;
};
