// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/EntryFunctions.h"
#include "runtime/Tavrin.h"

std::int32_t OnGetChunk(COrvel* adapter, void** data, bool isPreset) {
    TTavrin* runtime = RuntimeOf(adapter);
    return runtime != nullptr && data != nullptr ? runtime->GetChunk(data, isPreset) : 0;
}

std::int32_t OnSetChunk(COrvel* adapter, void* data, std::int32_t byteSize, bool isPreset) {
    TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr) {
        return 0;
    }
    // A negative size becomes a count of 2^31 or more, which the runtime refuses unread.
    const std::int32_t taken = runtime->SetChunk(data, static_cast<std::uint32_t>(byteSize), isPreset);
    // A restored state shows on the panel at the next idle.
    if (taken != 0) {
        runtime->RedrawPending = true;
    }
    return taken;
}
