// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostCallback.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Answers the questions a plug-in asks its host through the single entry point hostCallback.
// Replies that depend on the render come from a HostContext, the others are constants. contextOf
// finds that context through the pointer attachHostContext stores in the plug-in's record, or,
// before that is done, through the thread's pointer that a ConstructionScope sets. So a scope has
// to be open while the plug-in is being created, and the record attached before the scope ends.
constexpr vst2::IntPtr kHostVersion = 2400;
constexpr vst2::IntPtr kHostVendorVersion = 1000;
constexpr const char* kHostVendor = "vornak";
constexpr const char* kHostProduct = "grombler-render";
constexpr double kTempo = 120.0;
constexpr vst2::Int32 kBeatsPerBar = 4;

// The plug-in asks for host features by name; answer yes only for the ones
// this host really provides, a plain no for every other.
constexpr std::array<std::string_view, 2> kSupportedFeatures = {"sendVstTimeInfo", "startStopProcess"};

// One pointer per thread, so plug-ins created on different threads at once don't get each other's
// context. Null whenever no scope is open.
thread_local HostContext* contextUnderConstruction = nullptr;

// Also falls back when the record exists but its field is still zero, as when a plug-in calls from
// its own constructor. The result can be null, so callers check it.
HostContext* contextOf(vst2::AEffect* effect) {
    if (effect != nullptr && effect->resvd1 != 0) return reinterpret_cast<HostContext*>(effect->resvd1);
    return contextUnderConstruction;
}

// Vendor and product texts: the interface allows 64 characters.
vst2::IntPtr copyHostText(void* destination, const char* text) {
    if (destination == nullptr) return 0;
    // strncpy leaves a text of 63 or more characters unterminated, hence the next line. It also
    // fills the rest with zeros, so the destination must hold all 64 bytes even for a short text.
    std::strncpy(static_cast<char*>(destination), text, 63);
    static_cast<char*>(destination)[63] = '\0';
    return 1;
}

vst2::IntPtr canDo(const void* text) {
    if (text == nullptr) return 0;
    const std::string_view feature(static_cast<const char*>(text));
    for (std::string_view supported : kSupportedFeatures) {
        if (feature == supported) return 1;
    }
    // -1 is a definite no; 0, returned above for a missing name, means don't know.
    return -1;
}

// The transport at the current render position: playing at a fixed tempo.
vst2::VstTimeInfo* timeInfoOf(HostContext& context) {
    vst2::VstTimeInfo& info = context.timeInfo;
    info = vst2::VstTimeInfo{};
    info.samplePos = context.samplePosition;
    info.sampleRate = context.sampleRate;
    info.tempo = kTempo;
    // Position in quarter notes: frame 216000 at 48000 Hz is 4.5 seconds, times 2 beats a second
    // gives 9. The bar start below is then floor(9 / 4) * 4 = 8.
    info.ppqPos = context.samplePosition / context.sampleRate * (kTempo / 60.0);
    info.barStartPos = std::floor(info.ppqPos / kBeatsPerBar) * kBeatsPerBar;
    info.timeSigNumerator = kBeatsPerBar;
    info.timeSigDenominator = 4;
    info.flags = vst2::kVstTransportPlaying | vst2::kVstPpqPosValid | vst2::kVstTempoValid | vst2::kVstBarsValid |
                 vst2::kVstTimeSigValid;
    // The plug-in gets a pointer into the context, which the next time request overwrites.
    return &info;
}

}  // namespace

void attachHostContext(vst2::AEffect& effect, HostContext& context) {
    effect.resvd1 = reinterpret_cast<vst2::IntPtr>(&context);
}

ConstructionScope::ConstructionScope(HostContext& context) { contextUnderConstruction = &context; }

// Clears the pointer instead of restoring an earlier one, so scopes on one thread must not be
// nested.
ConstructionScope::~ConstructionScope() { contextUnderConstruction = nullptr; }

vst2::IntPtr VST_CALL hostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 /*index*/,
                                   vst2::IntPtr /*value*/, void* ptr, float /*opt*/) {
    HostContext* context = contextOf(effect);
    switch (opcode) {
    case vst2::audioMasterVersion:
        return kHostVersion;
    case vst2::audioMasterCurrentId:
        return effect != nullptr ? effect->uniqueID : 0;
    case vst2::audioMasterAutomate:
        return 1;
    case vst2::audioMasterUpdateDisplay:
        return 1;
    case vst2::audioMasterCanDo:
        return canDo(ptr);
    case vst2::audioMasterGetVendorString:
        return copyHostText(ptr, kHostVendor);
    case vst2::audioMasterGetProductString:
        return copyHostText(ptr, kHostProduct);
    case vst2::audioMasterGetVendorVersion:
        return kHostVendorVersion;
    case vst2::audioMasterGetSampleRate:
        return context != nullptr ? static_cast<vst2::IntPtr>(context->sampleRate) : 0;
    case vst2::audioMasterGetBlockSize:
        return context != nullptr ? context->blockSize : 0;
    case vst2::audioMasterGetTime:
        return context != nullptr ? reinterpret_cast<vst2::IntPtr>(timeInfoOf(*context)) : 0;
    default:
        return 0;
    }
}
