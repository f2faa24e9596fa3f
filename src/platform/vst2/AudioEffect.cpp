// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/vst2/AudioEffect.h"

#include "platform/vst2/AEffEditor.h"

#include <cmath>

using vst2::Int32;
using vst2::IntPtr;

namespace {

// Finds the C++ object behind a host-facing record. The cast is valid because the constructor
// stored an AudioEffect pointer in object; storing a derived pointer there instead could give a
// wrong address. Null means there is nobody to forward to, and the trampolines then do nothing or
// answer zero.
AudioEffect* owner(vst2::AEffect* effect) {
    return effect != nullptr ? static_cast<AudioEffect*>(effect->object) : nullptr;
}

// The record holds plain function pointers, which cannot point to member functions. This one and
// its siblings take the host's call and pass it on virtually, so overrides in derived effects are
// reached.
IntPtr VST_CALL dispatchTrampoline(vst2::AEffect* effect, Int32 opcode, Int32 index, IntPtr value, void* ptr,
                                   float opt) {
    AudioEffect* self = owner(effect);
    return self != nullptr ? self->dispatcher(opcode, index, value, ptr, opt) : 0;
}

// The accumulating process of the first interface version; hosts of this
// century never call it, and one that does gets silence added, i.e. nothing.
void VST_CALL obsoleteProcessTrampoline(vst2::AEffect*, float**, float**, Int32) {}

void VST_CALL processReplacingTrampoline(vst2::AEffect* effect, float** inputs, float** outputs, Int32 frames) {
    if (AudioEffect* self = owner(effect)) {
        self->processReplacing(inputs, outputs, frames);
    }
}

void VST_CALL processDoubleReplacingTrampoline(vst2::AEffect* effect, double** inputs, double** outputs, Int32 frames) {
    if (AudioEffect* self = owner(effect)) {
        self->processDoubleReplacing(inputs, outputs, frames);
    }
}

void VST_CALL setParameterTrampoline(vst2::AEffect* effect, Int32 index, float value) {
    if (AudioEffect* self = owner(effect)) {
        self->setParameter(index, value);
    }
}

float VST_CALL getParameterTrampoline(vst2::AEffect* effect, Int32 index) {
    AudioEffect* self = owner(effect);
    return self != nullptr ? self->getParameter(index) : 0.0f;
}

}  // namespace

// Fills in what the base class knows. The other members of the record stay zero from cEffect's
// initializer until a derived effect sets them, such as the channel counts and the unique ID. The
// program and parameter counts are held twice, in the record for the host and in the members for
// this class, and must agree.
AudioEffect::AudioEffect(vst2::HostCallback audioMaster, Int32 numPrograms, Int32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    cEffect.magic = vst2::kEffectMagic;
    cEffect.dispatcher = dispatchTrampoline;
    cEffect.process = obsoleteProcessTrampoline;
    cEffect.setParameter = setParameterTrampoline;
    cEffect.getParameter = getParameterTrampoline;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.ioRatio = 1.0f;
    // Ties the record to this object for owner(); the object must therefore stay at one address,
    // and it cannot be copied.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingTrampoline;
    cEffect.processDoubleReplacing = processDoubleReplacingTrampoline;
}

// Needs the full AEffEditor type, hence the include above. Deleting a null editor does nothing.
AudioEffect::~AudioEffect() { delete editor; }

// Passing null also withdraws the editor flag, so the host-facing record matches the pointer.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(vst2::effFlagsHasEditor, editor != nullptr);
}

// Touches only the given bits: with flags at 0x11, clearing 0x01 leaves 0x10.
void AudioEffect::setFlag(Int32 flag, bool state) {
    if (state) {
        cEffect.flags |= flag;
    } else {
        cEffect.flags &= ~flag;
    }
}

// A caller cannot tell a missing callback from a host that answered 0.
IntPtr AudioEffect::callHost(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::processReplacing(float**, float**, Int32) {}
void AudioEffect::processDoubleReplacing(double**, double**, Int32) {}
void AudioEffect::setParameter(Int32, float) {}
float AudioEffect::getParameter(Int32) { return 0.0f; }

// The value is stored before the host hears of it, so a host that reads the parameter back during
// the notice gets the new one.
void AudioEffect::setParameterAutomated(Int32 index, float value) {
    setParameter(index, value);
    notifyAutomated(index, value);
}

void AudioEffect::notifyAutomated(Int32 index, float value) {
    callHost(vst2::audioMasterAutomate, index, 0, nullptr, value);
}

// With 8 programs, 0 to 7 are accepted; anything else leaves the current program as it was.
void AudioEffect::setProgram(Int32 program) {
    if (program >= 0 && program < numPrograms) {
        curProgram = program;
    }
}

void AudioEffect::setProgramName(char*) {}
// This and the three getters below write without a null check; the dispatcher calls them only with
// a buffer.
void AudioEffect::getProgramName(char* name) { name[0] = '\0'; }
void AudioEffect::getParameterLabel(Int32, char* label) { label[0] = '\0'; }
void AudioEffect::getParameterDisplay(Int32, char* text) { text[0] = '\0'; }
void AudioEffect::getParameterName(Int32, char* text) { text[0] = '\0'; }
Int32 AudioEffect::getChunk(void**, bool) { return 0; }
Int32 AudioEffect::setChunk(void*, Int32, bool) { return 0; }

IntPtr AudioEffect::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    // Used only by the name and label requests. For other opcodes the same ptr is a window, a
    // rectangle pointer or chunk data.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case vst2::effOpen:
        open();
        return 0;
    case vst2::effClose:
        // Called while the object is still whole, so that a derived override runs; from the base
        // destructor it would no longer be reached.
        close();
        // The object must have been created with new. The host's record is a member of it and goes
        // too, so nothing after this line may touch either.
        delete this;
        return 1;
    case vst2::effSetProgram:
        setProgram(static_cast<Int32>(value));
        return 0;
    case vst2::effGetProgram:
        return getProgram();
    case vst2::effSetProgramName:
        if (text != nullptr) {
            setProgramName(text);
        }
        return 0;
    case vst2::effGetProgramName:
        if (text != nullptr) {
            getProgramName(text);
        }
        return 0;
    case vst2::effGetParamLabel:
        if (text != nullptr) {
            getParameterLabel(index, text);
        }
        return 0;
    case vst2::effGetParamDisplay:
        if (text != nullptr) {
            getParameterDisplay(index, text);
        }
        return 0;
    case vst2::effGetParamName:
        if (text != nullptr) {
            getParameterName(index, text);
        }
        return 0;
    case vst2::effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case vst2::effSetBlockSize:
        setBlockSize(static_cast<Int32>(value));
        return 0;
    case vst2::effMainsChanged:
        if (value != 0) {
            resume();
        } else {
            suspend();
        }
        return 0;
    case vst2::effEditGetRect:
    case vst2::effEditOpen:
    case vst2::effEditClose:
    case vst2::effEditIdle:
        return dispatchEditor(opcode, ptr);
    case vst2::effEditKeyDown:
    case vst2::effEditKeyUp: {
        // Key requests need index, value and opt, which dispatchEditor does not take, so they are
        // handled here with their own check for an editor.
        if (editor == nullptr) return 0;
        // The modifier keys come as a float; one that is no small whole
        // number (a host's garbage, NaN) carries none, rather than a
        // conversion whose result is undefined.
        const bool modifiersReadable = std::isfinite(opt) && opt >= 0.0f && opt <= 255.0f;
        const auto character = index, virtualKey = static_cast<Int32>(value);
        const Int32 modifiers = modifiersReadable ? static_cast<Int32>(opt) : 0;
        const bool used = opcode == vst2::effEditKeyDown ? editor->keyDown(character, virtualKey, modifiers)
                                                         : editor->keyUp(character, virtualKey, modifiers);
        return used ? 1 : 0;
    }
    case vst2::effGetChunk:
        // ptr is the place for the address of the bytes, not a buffer to fill.
        return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case vst2::effSetChunk:
        // A size beyond 32 bits would otherwise be cut to its low bits and
        // read as a plausible chunk length.
        if (value != static_cast<Int32>(value)) {
            // With 64-bit pointers, 0x100000010 would shrink to 16 and is refused here. With
            // 32-bit ones both types are equally wide and the test never fires.
            return 0;
        }
        // A null ptr or a negative size is passed on as it came, so an override has to check both.
        return setChunk(ptr, static_cast<Int32>(value), index != 0);
    default:
        return 0;
    }
}

// Serves the four editor requests that need no more than ptr. The answer 0 covers both a missing
// editor and one that declined.
IntPtr AudioEffect::dispatchEditor(Int32 opcode, void* ptr) {
    if (editor == nullptr) {
        return 0;
    }
    switch (opcode) {
    case vst2::effEditGetRect:
        if (ptr == nullptr) {
            return 0;
        }
        return editor->getRect(static_cast<vst2::ERect**>(ptr)) ? 1 : 0;
    case vst2::effEditOpen:
        // ptr is the host's parent window, handed on unexamined.
        return editor->open(ptr) ? 1 : 0;
    case vst2::effEditClose:
        editor->close();
        // close and idle return nothing, so 1 only says that an editor was there to call.
        return 1;
    case vst2::effEditIdle:
        editor->idle();
        return 1;
    default:
        return 0;
    }
}
