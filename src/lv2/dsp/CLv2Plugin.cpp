#include "lv2/dsp/CLv2Plugin.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <lv2/atom/atom.h>

#include "effect/StateChunk.h"
#include "runtime/AudioBlock.h"

namespace lv2glue {

namespace {

const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr; ++feature) {
        if (std::string_view((*feature)->URI) == uri) {
            return (*feature)->data;
        }
    }
    return nullptr;
}

}  // namespace

CLv2Plugin::CLv2Plugin(double sampleRate, const LV2_Feature* const* features) : sampleRate(sampleRate) {
    appliedControls.fill(std::numeric_limits<float>::quiet_NaN());
    map = static_cast<LV2_URID_Map*>(const_cast<void*>(findFeature(features, LV2_URID__map)));
    auto* log = static_cast<LV2_Log_Log*>(const_cast<void*>(findFeature(features, LV2_LOG__log)));
    lv2_log_logger_init(&logger, map, log);
    if (map != nullptr) {
        chunkKey = map->map(map->handle, kChunkKeyUri);
        chunkType = map->map(map->handle, LV2_ATOM__Chunk);
    }
    effect.HostAdapter = this;
    // Instantiation is the LV2 counterpart of opening a VST 2.x instance.
    effect.DoReset();
}

CLv2Plugin::~CLv2Plugin() {
    effect.DoClose();
    effect.HostAdapter = nullptr;
}

void CLv2Plugin::ConnectPort(std::uint32_t port, void* data) {
    if (port == kInputLeft || port == kInputRight) {
        inputs[port - kInputLeft] = static_cast<const float*>(data);
    } else if (port == kOutputLeft || port == kOutputRight) {
        outputs[port - kOutputLeft] = static_cast<float*>(data);
    } else if (IsControlPort(port)) {
        controls[port - kFirstControl] = static_cast<const float*>(data);
    } else if (port == kLatencyPort) {
        latencyOut = static_cast<float*>(data);
    }
}

void CLv2Plugin::Activate() { effect.DoResume(); }

void CLv2Plugin::Deactivate() { effect.DoSuspend(); }

void CLv2Plugin::ApplyControlPorts() {
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        if (controls[k] == nullptr) {
            continue;
        }
        const float value = *controls[k];
        // Compared bit for bit, so that a NaN from the host is looked at once
        // (and refused by the slider rule) rather than every block.
        if (std::memcmp(&value, &appliedControls[k], sizeof value) == 0) {
            continue;
        }
        appliedControls[k] = value;
        effect.SliderFromValue(static_cast<std::int32_t>(k), value);
    }
}

void CLv2Plugin::PutPendingControlPorts(std::vector<unsigned char>& chunk) const {
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        if (controls[k] == nullptr) {
            continue;
        }
        const float value = *controls[k];
        if (std::memcmp(&value, &appliedControls[k], sizeof value) == 0) {
            continue;
        }
        if (const std::optional<double> changed = effect.SliderChangeFor(static_cast<std::int32_t>(k), value)) {
            PutSliderInChunk(chunk, effect.SliderInfos[k].Index, *changed);
        }
    }
}

void CLv2Plugin::Run(std::uint32_t frames) {
    // While a state save reads the sliders, port changes wait for the next
    // block; the audio itself never waits.
    if (sliderGuard.TryEnter()) {
        ApplyControlPorts();
        sliderGuard.Leave();
    }
    if (inputs[0] != nullptr && inputs[1] != nullptr && outputs[0] != nullptr && outputs[1] != nullptr) {
        const float* in[2] = {inputs[0], inputs[1]};
        float* out[2] = {outputs[0], outputs[1]};
        ProcessAudioBlock(effect, in, out, static_cast<std::int32_t>(frames), kAudioChannels);
    }
    if (latencyOut != nullptr) {
        *latencyOut = static_cast<float>(latency);
    }
}

LV2_State_Status CLv2Plugin::Save(LV2_State_Store_Function store, LV2_State_Handle handle) {
    if (map == nullptr) {
        return LV2_STATE_ERR_NO_FEATURE;
    }
    std::vector<unsigned char> chunk;
    sliderGuard.Enter();
    void* data = nullptr;
    const std::int32_t size = effect.GetChunk(&data, false);
    if (size > 0 && data != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        chunk.assign(bytes, bytes + size);
        PutPendingControlPorts(chunk);
    }
    sliderGuard.Leave();
    if (chunk.empty()) {
        return LV2_STATE_ERR_UNKNOWN;
    }
    return store(handle, chunkKey, chunk.data(), chunk.size(), chunkType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status CLv2Plugin::Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (map == nullptr) {
        LogError("Grombler: cannot restore a state without the host's URID map\n");
        return LV2_STATE_ERR_NO_FEATURE;
    }
    std::size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* value = retrieve(handle, chunkKey, &size, &type, &flags);
    if (value == nullptr) {
        // Hosts hand over an empty state to reset an instance (jalv does at
        // every start), and the ports carry the settings then; a state of
        // another plug-in looks the same. Neither is an error.
        LogNote("Grombler: the state holds no Grombler settings; the current settings stay\n");
        return LV2_STATE_SUCCESS;
    }
    if (type != chunkType) {
        LogError("Grombler: the saved settings are not a chunk; the current settings stay\n");
        return LV2_STATE_ERR_BAD_TYPE;
    }
    // The length a save of this instance produces is the length to expect.
    void* current = nullptr;
    const auto expected = static_cast<std::size_t>(std::max(effect.GetChunk(&current, false), 0));
    const std::string problem = StateChunkProblem(value, size, expected);
    if (!problem.empty()) {
        LogError("Grombler: damaged " + problem + "; the current settings stay\n");
        return LV2_STATE_ERR_UNKNOWN;
    }
    effect.SetChunk(value, static_cast<std::uint32_t>(size), false);
    // A host restores the control ports along with the state, before or
    // after this call; the ports win, so that the effect always runs what
    // the host shows whichever order it uses. The next block applies every
    // port value over the restored sliders.
    appliedControls.fill(std::numeric_limits<float>::quiet_NaN());
    return LV2_STATE_SUCCESS;
}

void CLv2Plugin::LogError(const std::string& text) { lv2_log_error(&logger, "%s", text.c_str()); }

void CLv2Plugin::LogNote(const std::string& text) { lv2_log_note(&logger, "%s", text.c_str()); }

float CLv2Plugin::SampleRate() { return static_cast<float>(sampleRate); }

// LV2 hosts may run any block length up to their own maximum; the effect
// never asks.
std::int32_t CLv2Plugin::BlockSize() { return 0; }

void CLv2Plugin::ReportLatency(std::int32_t samples) { latency = samples; }

// The plug-in takes no time position port: the effect does not follow the
// transport.
bool CLv2Plugin::AskTime(std::int32_t /*wanted*/, HostTime& /*time*/) { return false; }

// The DSP part has no panel: gestures and repaints come from the UI, which
// speaks to the host itself.
void CLv2Plugin::BeginEdit(std::int32_t /*parameter*/) {}
void CLv2Plugin::AutomateParameter(std::int32_t /*parameter*/, double /*normalized*/) {}
void CLv2Plugin::EndEdit(std::int32_t /*parameter*/) {}
bool CLv2Plugin::RepaintEditor() { return false; }
TavrinCanvas* CLv2Plugin::Canvas() { return nullptr; }

}  // namespace lv2glue
