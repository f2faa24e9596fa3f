// SPDX-License-Identifier: GPL-3.0-or-later
// What this host tells a plug-in that asks: its version and names, the sample
// rate and block size, a steady 120 bpm 4/4 transport, and which of the
// optional host features it offers.
#pragma once

#include "platform/vst2/AEffect.h"

// The host's side of one instance: the values the callback answers from.
struct HostContext {
    double sampleRate = 48000.0;
    vst2::Int32 blockSize = 512;
    double samplePosition = 0.0;  // frames handed to the plug-in so far
    vst2::VstTimeInfo timeInfo{};
};

// Links a plug-in record to its context, so the callback finds it again.
void attachHostContext(vst2::AEffect& effect, HostContext& context);

// While an entry point runs there is no record yet to find the context by;
// the instance under construction lends it for that time.
class ConstructionScope {
public:
    explicit ConstructionScope(HostContext& context);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

vst2::IntPtr VST_CALL hostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                   void* ptr, float opt);
