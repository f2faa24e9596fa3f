// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptor hosts find through lv2_descriptor: plain functions that
// forward to the instance. Nothing here throws into the host: a failed
// instantiation answers null.
#include <cstring>
#include <new>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "lv2/Lv2Identity.h"
#include "lv2/dsp/CLv2Plugin.h"

namespace {

using lv2glue::CLv2Plugin;

// The handle is the pointer instantiate returned, so the cast gives back that same object.
CLv2Plugin* instanceOf(LV2_Handle handle) { return static_cast<CLv2Plugin*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor* /*descriptor*/, double sampleRate, const char* /*bundlePath*/,
                       const LV2_Feature* const* features) {
    // Written as a negated comparison so that NaN is refused along with zero and negative rates:
    // NaN > 0.0 is false.
    if (!(sampleRate > 0.0)) {
        return nullptr;
    }
    try {
        // The host owns the instance from here on, until it calls cleanup.
        return new CLv2Plugin(sampleRate, features);
    } catch (...) {
        return nullptr;
    }
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) { instanceOf(handle)->ConnectPort(port, data); }
void activate(LV2_Handle handle) { instanceOf(handle)->Activate(); }
void run(LV2_Handle handle, uint32_t frames) { instanceOf(handle)->Run(frames); }
void deactivate(LV2_Handle handle) { instanceOf(handle)->Deactivate(); }
void cleanup(LV2_Handle handle) { delete instanceOf(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t /*flags*/,
                      const LV2_Feature* const* /*features*/) {
    // Saving builds a vector and may run out of memory; the exception must end here, since the
    // host calls through a C interface.
    try {
        return instanceOf(handle)->Save(store, state);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                         uint32_t /*flags*/, const LV2_Feature* const* /*features*/) {
    try {
        return instanceOf(handle)->Restore(retrieve, state);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

const void* extensionData(const char* uri) {
    // Static, because the host keeps using the returned pointer after this call has ended.
    static const LV2_State_Interface stateInterface{save, restore};
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) {
        return &stateInterface;
    }
    return nullptr;
}

// The initialisers are positional and must follow the member order of LV2_Descriptor.
const LV2_Descriptor descriptor{lv2glue::kPluginUri, instantiate, connectPort,  activate, run,
                                deactivate,          cleanup,     extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    // Hosts count the index up from 0 until they get null, so null for index 1 ends the search
    // after this one plug-in.
    return index == 0 ? &descriptor : nullptr;
}
