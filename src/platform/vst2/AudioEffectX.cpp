// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/vst2/AudioEffectX.h"

using vst2::Int32;
using vst2::IntPtr;

namespace {
// Turns the host's opcodes into calls of virtual methods, and wraps requests in the other
// direction around callHost. Opcodes without a case of their own go on to AudioEffect::dispatcher.
// Most answers here are the defaults of an effect that offers nothing; a plug-in overrides what it
// supports and the dispatcher reaches the override. The synth flag feeds both the category and the
// request for MIDI in resume, so it has to be set before the host asks for either.
char receiveMidiText[] = "receiveVstMidiEvent";
}

// What ptr points to depends on the opcode, so text is only used in the cases that carry a string.
// A null ptr is answered with 0 before the virtual method is called; vendorSpecific alone gets ptr
// untested.
IntPtr AudioEffectX::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case vst2::effProcessEvents:
        return ptr != nullptr ? processEvents(static_cast<vst2::VstEvents*>(ptr)) : 0;
    case vst2::effGetProgramNameIndexed:
        // The category travels in value and the program in index, the reverse of the order in
        // which the method takes them.
        return text != nullptr && getProgramNameIndexed(static_cast<Int32>(value), index, text) ? 1 : 0;
    case vst2::effGetPlugCategory:
        return getPlugCategory();
    case vst2::effGetEffectName:
        return text != nullptr && getEffectName(text) ? 1 : 0;
    case vst2::effGetVendorString:
        return text != nullptr && getVendorString(text) ? 1 : 0;
    case vst2::effGetProductString:
        return text != nullptr && getProductString(text) ? 1 : 0;
    case vst2::effGetVendorVersion:
        return getVendorVersion();
    case vst2::effCanDo:
        // Passed on as a number, not narrowed to 1 or 0, because -1 is a firm no and 0 means don't
        // know.
        return text != nullptr ? canDo(text) : 0;
    case vst2::effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case vst2::effGetParameterProperties:
        return ptr != nullptr && getParameterProperties(index, static_cast<vst2::VstParameterProperties*>(ptr)) ? 1 : 0;
    case vst2::effGetVstVersion:
        return getVstVersion();
    case vst2::effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() {
    // Compared with 1 because -1, a firm no, would also count as true. The text is a writable
    // array since canDo takes a plain char*.
    if (hasFlag(vst2::effFlagsIsSynth) || canDo(receiveMidiText) == 1) {
        callHost(vst2::audioMasterWantMidi, 0, 1);
    }
}

Int32 AudioEffectX::processEvents(vst2::VstEvents*) { return 0; }
IntPtr AudioEffectX::vendorSpecific(Int32, IntPtr, void*, float) { return 0; }
Int32 AudioEffectX::canDo(char*) { return 0; }
bool AudioEffectX::canParameterBeAutomated(Int32) { return false; }
bool AudioEffectX::getParameterProperties(Int32, vst2::VstParameterProperties*) { return false; }
bool AudioEffectX::getProgramNameIndexed(Int32, Int32, char*) { return false; }
bool AudioEffectX::getEffectName(char*) { return false; }
bool AudioEffectX::getVendorString(char*) { return false; }
bool AudioEffectX::getProductString(char*) { return false; }

Int32 AudioEffectX::getPlugCategory() {
    constexpr Int32 categoryUnknown = 0;
    constexpr Int32 categorySynth = 2;
    return hasFlag(vst2::effFlagsIsSynth) ? categorySynth : categoryUnknown;
}

vst2::VstTimeInfo* AudioEffectX::getTimeInfo(Int32 filter) {
    // The host's integer answer carries an address; an answer of 0 becomes a null pointer, which
    // callers must test for.
    return reinterpret_cast<vst2::VstTimeInfo*>(callHost(vst2::audioMasterGetTime, 0, filter));
}

bool AudioEffectX::updateDisplay() { return callHost(vst2::audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::beginEdit(vst2::Int32 index) { return callHost(vst2::audioMasterBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(vst2::Int32 index) { return callHost(vst2::audioMasterEndEdit, index) != 0; }

bool AudioEffectX::sizeWindow(Int32 width, Int32 height) {
    return callHost(vst2::audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::sendVstEventsToHost(vst2::VstEvents* events) {
    // Only an answer of exactly 1 counts as sent, where the other requests accept any nonzero
    // answer.
    return callHost(vst2::audioMasterProcessEvents, 0, 0, events) == 1;
}
