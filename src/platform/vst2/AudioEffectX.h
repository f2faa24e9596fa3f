// SPDX-License-Identifier: GPL-3.0-or-later
// The second generation of the plug-in side: events, can-do queries, names
// and versions, the host's time information and event sending.
#pragma once

#include "platform/vst2/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    vst2::IntPtr dispatcher(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) override;

    // Asks the host for MIDI when the effect is an instrument or says it
    // receives MIDI events.
    void resume() override;

    // Events from the host; answers 1 when they were taken.
    virtual vst2::Int32 processEvents(vst2::VstEvents* events);
    // 1 yes, -1 no, 0 don't know.
    virtual vst2::Int32 canDo(char* text);

    virtual bool getProgramNameIndexed(vst2::Int32 category, vst2::Int32 index, char* text);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual vst2::Int32 getVendorVersion() { return 0; }
    virtual vst2::Int32 getPlugCategory();
    virtual vst2::Int32 getVstVersion() { return 2400; }
    // Whether the host may record and play automation of the parameter.
    virtual bool canParameterBeAutomated(vst2::Int32 index);
    // Fills in how a parameter steps; false leaves it to the host's default.
    virtual bool getParameterProperties(vst2::Int32 index, vst2::VstParameterProperties* properties);
    // A request of the host's own kind; 0 when not understood.
    virtual vst2::IntPtr vendorSpecific(vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

    void isSynth(bool state = true) { setFlag(vst2::effFlagsIsSynth, state); }

    // Host queries and notices.
    vst2::VstTimeInfo* getTimeInfo(vst2::Int32 filter);
    bool updateDisplay();
    // A user gesture on a parameter begins and ends; automation comes between.
    bool beginEdit(vst2::Int32 index);
    bool endEdit(vst2::Int32 index);
    bool sendVstEventsToHost(vst2::VstEvents* events);
    // Asks the host to give the editor a new size in pixels; false when it
    // refuses or does not know the request.
    bool sizeWindow(vst2::Int32 width, vst2::Int32 height);
};
