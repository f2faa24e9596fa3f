// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in side of the VST 2.x interface: one object per effect instance
// that owns the host-facing record, turns host requests into virtual
// operations and keeps what the host told it (sample rate, block size,
// current program). Effects derive from AudioEffectX and override what they
// need; every request they leave alone gets a neutral answer.
#pragma once

#include "platform/vst2/AEffect.h"

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(vst2::HostCallback audioMaster, vst2::Int32 numPrograms, vst2::Int32 numParams);
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // The host's request, already routed to this object. effClose deletes it.
    virtual vst2::IntPtr dispatcher(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(vst2::Int32 size) { blockSize = size; }

    virtual void processReplacing(float** inputs, float** outputs, vst2::Int32 frames);
    virtual void processDoubleReplacing(double** inputs, double** outputs, vst2::Int32 frames);

    virtual void setParameter(vst2::Int32 index, float value);
    virtual float getParameter(vst2::Int32 index);
    // setParameter, then the host's automation notice.
    virtual void setParameterAutomated(vst2::Int32 index, float value);
    // The host's automation notice alone, for a value the effect holds already.
    void notifyAutomated(vst2::Int32 index, float value);

    virtual void setProgram(vst2::Int32 program);
    virtual vst2::Int32 getProgram() { return curProgram; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(vst2::Int32 index, char* label);
    virtual void getParameterDisplay(vst2::Int32 index, char* text);
    virtual void getParameterName(vst2::Int32 index, char* text);

    // Chunk exchange: getChunk points *data at bytes the effect keeps; both
    // answer a byte count, 0 for none.
    virtual vst2::Int32 getChunk(void** data, bool isPreset);
    virtual vst2::Int32 setChunk(void* data, vst2::Int32 byteSize, bool isPreset);

    vst2::AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() const { return editor; }
    vst2::HostCallback getAudioMaster() const { return audioMaster; }

    // Record settings.
    void setNumInputs(vst2::Int32 count) { cEffect.numInputs = count; }
    void setNumOutputs(vst2::Int32 count) { cEffect.numOutputs = count; }
    void setUniqueID(vst2::Int32 id) { cEffect.uniqueID = id; }
    void setInitialDelay(vst2::Int32 samples) { cEffect.initialDelay = samples; }
    void canProcessReplacing(bool state = true) { setFlag(vst2::effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(vst2::effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(vst2::effFlagsProgramChunks, state); }
    // Takes ownership of the editor; the destructor deletes it.
    void setEditor(AEffEditor* newEditor);

    float getSampleRate() const { return sampleRate; }
    vst2::Int32 getBlockSize() const { return blockSize; }
    vst2::Int32 getNumPrograms() const { return numPrograms; }
    vst2::Int32 getNumParams() const { return numParams; }

protected:
    void setFlag(vst2::Int32 flag, bool state);
    bool hasFlag(vst2::Int32 flag) const { return (cEffect.flags & flag) != 0; }
    // Calls the host; 0 when there is no host callback.
    vst2::IntPtr callHost(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f);

    vst2::HostCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    vst2::Int32 blockSize = 1024;
    vst2::Int32 numPrograms;
    vst2::Int32 numParams;
    vst2::Int32 curProgram = 0;
    vst2::AEffect cEffect{};

private:
    vst2::IntPtr dispatchEditor(vst2::Int32 opcode, void* ptr);
};
