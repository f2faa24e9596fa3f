// One instance created and driven the way a VST 2.x host does it: through the
// plug-in entry, the dispatcher and the record's processing functions.
#pragma once

#include "effect/TTavrinEffect.h"
#include "host/COrvel.h"
#include "host/PluginEntry.h"
#include "platform/vst2/AEffect.h"

class HostedEffect {
public:
    explicit HostedEffect(float sampleRate, vst2::Int32 blockSize = 512) : record_(CreateEffectInstance(&Host)) {
        Dispatch(vst2::effOpen);
        Dispatch(vst2::effSetSampleRate, 0, 0, sampleRate);
        Dispatch(vst2::effSetBlockSize, 0, blockSize);
        Dispatch(vst2::effMainsChanged, 0, 1);
    }

    ~HostedEffect() {
        Dispatch(vst2::effMainsChanged, 0, 0);
        Dispatch(vst2::effClose);
    }

    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    vst2::AEffect& Record() { return *record_; }

    TTavrinEffect& Effect() {
        return static_cast<TTavrinEffect&>(*static_cast<COrvel*>(record_->object)->Runtime());
    }

    void SetParameter(vst2::Int32 index, float value) { record_->setParameter(record_, index, value); }

    void Process(float** inputs, float** outputs, vst2::Int32 frames) {
        record_->processReplacing(record_, inputs, outputs, frames);
    }

    vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, float opt = 0,
                          void* ptr = nullptr) {
        return record_->dispatcher(record_, opcode, index, value, ptr, opt);
    }

private:
    // A host that answers only the version request.
    static vst2::IntPtr VST_CALL Host(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
        return opcode == vst2::audioMasterVersion ? 2400 : 0;
    }

    vst2::AEffect* record_;
};
