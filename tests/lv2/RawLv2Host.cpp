// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawLv2Host.h"

#include "lv2/Lv2Identity.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Loads an LV2 binary, offers it a URID map and a log, and drives one instance through the
// descriptor's C functions. The host fetches the descriptor first; an instance then connects its
// ports, activates and runs. The instance keeps a reference to its host, which closes the library
// when destroyed, so the host must outlive it. Save and Restore pass a StoredState as the opaque
// handle of storeInto and retrieveFrom. Storing copies the bytes, and a second value under the
// same key replaces the first.
LV2_State_Status storeInto(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                           uint32_t flags) {
    auto& state = *static_cast<StoredState*>(handle);
    const auto* bytes = static_cast<const unsigned char*>(value);
    state[key] = StoredValue{std::vector<unsigned char>(bytes, bytes + size), type, flags};
    return LV2_STATE_SUCCESS;
}

// Returns a pointer into the map itself, so the state must not change while the plug-in reads from
// it. An unknown key gives null and leaves the three outputs untouched.
const void* retrieveFrom(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
    const auto& state = *static_cast<const StoredState*>(handle);
    const auto found = state.find(key);
    if (found == state.end()) {
        return nullptr;
    }
    *size = found->second.bytes.size();
    *type = found->second.type;
    *flags = found->second.flags;
    return found->second.bytes.data();
}

}  // namespace

// A failure is recorded and the constructor returns with descriptor still null, which
// RawLv2Instance checks for. ADD_FAILURE is used because the ASSERT macros cannot return from a
// constructor.
RawLv2Host::RawLv2Host(const std::string& binaryPath) {
    // RTLD_NOW resolves the symbols at load time, so an undefined function shows here and not in
    // the middle of a run.
    library = dlopen(binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ADD_FAILURE() << "cannot load " << binaryPath << ": " << dlerror();
        return;
    }
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    if (entry == nullptr) {
        ADD_FAILURE() << binaryPath << " exports no lv2_descriptor";
        return;
    }
    descriptor = entry(0);
    // The callbacks cast this handle back to the host, and the features below point at its
    // members. A copy would still refer to the original, which is why copying is deleted.
    map = LV2_URID_Map{this, mapUri};
    log = LV2_Log_Log{this, logPrintf, logVprintf};
    mapFeature = LV2_Feature{LV2_URID__map, &map};
    logFeature = LV2_Feature{LV2_LOG__log, &log};
}

RawLv2Host::~RawLv2Host() {
    if (library != nullptr) {
        dlclose(library);
    }
}

LV2_URID RawLv2Host::Map(const std::string& uri) { return mapUri(this, uri.c_str()); }

LV2_URID RawLv2Host::mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& uris = static_cast<RawLv2Host*>(handle)->uris;
    // The first URI gets 1, the next new one 2, and a repeated one keeps its number because
    // emplace does not replace. Counting from 1 keeps 0 free, which LV2 reserves for a failed
    // mapping.
    const auto [found, added] = uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1));
    return found->second;
}

int RawLv2Host::logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = logVprintf(handle, type, format, arguments);
    va_end(arguments);
    return written;
}

int RawLv2Host::logVprintf(LV2_Log_Handle handle, LV2_URID /*type*/, const char* format, va_list arguments) {
    char line[1024];
    // A longer message is cut to 1023 characters in LogLines, while the returned count is that of
    // the full text.
    const int written = std::vsnprintf(line, sizeof line, format, arguments);
    static_cast<RawLv2Host*>(handle)->LogLines.emplace_back(line);
    return written;
}

RawLv2Instance::RawLv2Instance(RawLv2Host& host, double sampleRate, std::uint32_t maxFrames)
    : host(host), inLeft(maxFrames), inRight(maxFrames), outLeft(maxFrames), outRight(maxFrames) {
    const LV2_Descriptor* descriptor = host.Descriptor();
    if (descriptor == nullptr) {
        return;
    }
    handle = descriptor->instantiate(descriptor, sampleRate, "", host.Features);
    if (handle == nullptr) {
        ADD_FAILURE() << "instantiate refused";
        return;
    }
    descriptor->connect_port(handle, 0, inLeft.data());
    descriptor->connect_port(handle, 1, inRight.data());
    descriptor->connect_port(handle, 2, outLeft.data());
    descriptor->connect_port(handle, 3, outRight.data());
    // ControlPort does the numbering because the latency output, port 14, lies between the
    // controls. The controls start at 0, not at the parameters' defaults, so a test sets those it
    // needs before running.
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        descriptor->connect_port(handle, lv2glue::ControlPort(k), &controls[k]);
    }
    descriptor->connect_port(handle, lv2glue::kLatencyPort, &latency);
    Activate();
}

// LV2 wants an active instance deactivated before cleanup. A refused instantiate leaves the handle
// null, and then there is nothing to release.
RawLv2Instance::~RawLv2Instance() {
    if (handle != nullptr) {
        Deactivate();
        host.Descriptor()->cleanup(handle);
    }
}

void RawLv2Instance::Activate() {
    // The flag keeps the calls paired: a repeated Activate or Deactivate does not reach the
    // plug-in.
    if (!active) {
        host.Descriptor()->activate(handle);
        active = true;
    }
}

void RawLv2Instance::Deactivate() {
    if (active) {
        host.Descriptor()->deactivate(handle);
        active = false;
    }
}

std::vector<float> RawLv2Instance::Run(const std::vector<float>& input) {
    // Checked before the copies, which would otherwise write past the buffers. A shorter block is
    // fine, as just its own length is run and returned.
    if (input.size() > inLeft.size()) {
        throw std::invalid_argument("block longer than the instance's buffers");
    }
    std::copy(input.begin(), input.end(), inLeft.begin());
    std::copy(input.begin(), input.end(), inRight.begin());
    RunInPlace(static_cast<std::uint32_t>(input.size()));
    return {outLeft.begin(), outLeft.begin() + static_cast<std::ptrdiff_t>(input.size())};
}

void RawLv2Instance::RunInPlace(std::uint32_t frames) { host.Descriptor()->run(handle, frames); }

// Run fills and returns the instance's own buffers, which are no longer connected after this call.
void RawLv2Instance::ConnectAudio(float* inputLeft, float* inputRight, float* outputLeft, float* outputRight) {
    const LV2_Descriptor* descriptor = host.Descriptor();
    descriptor->connect_port(handle, 0, inputLeft);
    descriptor->connect_port(handle, 1, inputRight);
    descriptor->connect_port(handle, 2, outputLeft);
    descriptor->connect_port(handle, 3, outputRight);
}

const LV2_State_Interface* RawLv2Instance::stateInterface() const {
    return static_cast<const LV2_State_Interface*>(host.Descriptor()->extension_data(LV2_STATE__interface));
}

LV2_State_Status RawLv2Instance::Save(StoredState& state) {
    return stateInterface()->save(handle, storeInto, &state, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, host.Features);
}

LV2_State_Status RawLv2Instance::Restore(const StoredState& state) {
    // The cast is needed because the handle is a plain void pointer; retrieveFrom turns it back
    // into a const map and does not write to it.
    return stateInterface()->restore(handle, retrieveFrom, const_cast<StoredState*>(&state), 0, host.Features);
}
