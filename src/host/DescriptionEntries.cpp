// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/EntryFunctions.h"
#include "host/HostText.h"
#include "runtime/Tavrin.h"

#include <string>

namespace {

// Program names the host hands in are read up to this many bytes.
constexpr std::size_t kProgramNameReadLimit = 256;

// Shared body of the four text getters below. The pointer to member picks which string of the
// runtime is copied, so the null checks and the 1/0 answer stand in one place. With a null runtime
// or a null buffer it answers 0 and writes nothing.
std::int32_t copyText(COrvel* adapter, const std::string TTavrin::*field, char* text, std::size_t capacity) {
    const TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr || text == nullptr) {
        return 0;
    }
    CopyToHostBuffer(text, runtime->*field, capacity);
    return 1;
}

}  // namespace

std::int32_t OnGetVendorVersion(COrvel* adapter) {
    const TTavrin* runtime = RuntimeOf(adapter);
    return runtime != nullptr ? runtime->VendorVersion : 0;
}

std::int32_t OnGetVendorString(COrvel* adapter, char* text) {
    return copyText(adapter, &TTavrin::VendorName, text, HostTextCapacity::kVendorText);
}

std::int32_t OnGetProductString(COrvel* adapter, char* text) {
    return copyText(adapter, &TTavrin::ProductName, text, HostTextCapacity::kVendorText);
}

std::int32_t OnGetEffectName(COrvel* adapter, char* text) {
    // The effect name comes from Description, not ProductName, and is cut to 31 bytes plus the
    // NUL.
    return copyText(adapter, &TTavrin::Description, text, HostTextCapacity::kEffectName);
}

std::int32_t OnGetProgramName(COrvel* adapter, char* text) {
    return copyText(adapter, &TTavrin::ProgramName, text, HostTextCapacity::kProgramName);
}

void OnSetProgramName(COrvel* adapter, const char* text) {
    TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr || text == nullptr) {
        return;
    }
    // The view points into the host's memory, so the runtime stores a string of its own. Up to 256
    // bytes are kept here, though OnGetProgramName hands back no more than 24 of them.
    runtime->ProgramName = std::string(ReadHostText(text, kProgramNameReadLimit));
}

std::int32_t OnGetProgramNameIndexed(COrvel*, std::int32_t, std::int32_t, char*) {
    // One program, named through the program-name request only.
    return 0;
}
