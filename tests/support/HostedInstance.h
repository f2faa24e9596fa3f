// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host every suite drives an instance with: a host callback that
// answers only the version question, and one instance made by an entry
// function (in-process or from the loaded library) and spoken to only through
// its record, with one argument order for the dispatcher.
#pragma once

#include "platform/vst2/AEffect.h"

#include <array>
#include <string>

// Keeps no state, so any thread may reach it.
inline vst2::IntPtr VST_CALL AnsweringHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*,
                                           float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// Answers nothing, not even the version question: every instance is refused.
inline vst2::IntPtr VST_CALL RefusingHost(vst2::AEffect*, vst2::Int32, vst2::Int32, vst2::IntPtr, void*, float) {
    return 0;
}

class HostedInstance {
public:
    using EntryFunction = vst2::AEffect*(VST_CALL*)(vst2::HostCallback);

    // The instance the entry function (the library's exported one, or
    // CreateEffectInstance in-process: both cdecl) makes for the host
    // callback; none when the entry is missing or refuses.
    explicit HostedInstance(EntryFunction entry, vst2::HostCallback host = AnsweringHost)
        : effect(entry != nullptr ? entry(host) : nullptr) {}
    ~HostedInstance() {
        if (effect != nullptr) dispatch(vst2::effClose);
    }
    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;

    bool created() const { return effect != nullptr; }
    vst2::AEffect* record() const { return effect; }

    // The record is gone after effClose.
    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        const vst2::IntPtr answer = effect->dispatcher(effect, opcode, index, value, ptr, opt);
        if (opcode == vst2::effClose) effect = nullptr;
        return answer;
    }

    // The text a request writes into a host-sized buffer.
    std::string text(vst2::Int32 opcode, vst2::Int32 index = 0) {
        std::array<char, 256> buffer{};
        dispatch(opcode, index, 0, buffer.data());
        return buffer.data();
    }

    // What a host does before the first block: open, rate, block size, on.
    void start(float sampleRate, vst2::Int32 maxBlockSize = 512) {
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

private:
    vst2::AEffect* effect;
};
