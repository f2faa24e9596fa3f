// SPDX-License-Identifier: GPL-3.0-or-later
// A small LV2 host that speaks to the built DSP binary through its raw
// descriptor, as a host does: a URID map and a log feature of its own, port
// buffers it owns, and a state store that is a plain map, so that a test can
// hand the plug-in any state a damaged or foreign session might hold.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "effect/PreampParameters.h"

struct StoredValue {
    std::vector<unsigned char> bytes;
    LV2_URID type = 0;
    std::uint32_t flags = 0;
};
using StoredState = std::map<LV2_URID, StoredValue>;

class RawLv2Host {
public:
    // Loads the DSP binary; the test fails (and the host has no plug-in)
    // when it has no descriptor.
    explicit RawLv2Host(const std::string& binaryPath);
    ~RawLv2Host();
    RawLv2Host(const RawLv2Host&) = delete;
    RawLv2Host& operator=(const RawLv2Host&) = delete;

    const LV2_Descriptor* Descriptor() const { return descriptor; }
    LV2_URID Map(const std::string& uri);

    // The log lines the plug-in wrote through the host's log feature.
    std::vector<std::string> LogLines;

private:
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);
    static int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...);
    static int logVprintf(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list arguments);

    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map map{};
    LV2_Log_Log log{};
    LV2_Feature mapFeature{};
    LV2_Feature logFeature{};

public:
    const LV2_Feature* Features[3] = {&mapFeature, &logFeature, nullptr};
};

// One instance with its port buffers; activated on creation.
class RawLv2Instance {
public:
    static constexpr auto kControlCount = static_cast<std::uint32_t>(PreampParameters.size());

    RawLv2Instance(RawLv2Host& host, double sampleRate, std::uint32_t maxFrames);
    ~RawLv2Instance();
    RawLv2Instance(const RawLv2Instance&) = delete;
    RawLv2Instance& operator=(const RawLv2Instance&) = delete;

    bool Valid() const { return handle != nullptr; }
    float& Control(std::uint32_t parameter) { return controls[parameter]; }
    float Latency() const { return latency; }

    // Runs one block of the mono input on both input channels; the left output.
    std::vector<float> Run(const std::vector<float>& input);
    // Runs a block over what the input buffers hold, allocating nothing.
    void RunInPlace(std::uint32_t frames);
    // The audio ports on the caller's buffers instead of the instance's own
    // (the same buffer for an input and an output: in place, as many hosts
    // run); RunInPlace then runs over them.
    void ConnectAudio(float* inputLeft, float* inputRight, float* outputLeft, float* outputRight);

    // The host's activate and deactivate; the instance starts active.
    void Activate();
    void Deactivate();

    LV2_State_Status Save(StoredState& state);
    LV2_State_Status Restore(const StoredState& state);

private:
    const LV2_State_Interface* stateInterface() const;

    RawLv2Host& host;
    LV2_Handle handle = nullptr;
    std::vector<float> inLeft, inRight, outLeft, outRight;
    float controls[kControlCount] = {};
    float latency = -1.0f;
    bool active = false;
};
