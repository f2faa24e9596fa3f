#include "lv2/dsp/CLv2Plugin.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include <lv2/atom/atom.h>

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

CLv2Plugin::CLv2Plugin(double sampleRate, const LV2_Feature* const* features) : instance(sampleRate) {
    appliedControls.fill(std::numeric_limits<float>::quiet_NaN());
    map = static_cast<LV2_URID_Map*>(const_cast<void*>(findFeature(features, LV2_URID__map)));
    auto* log = static_cast<LV2_Log_Log*>(const_cast<void*>(findFeature(features, LV2_LOG__log)));
    lv2_log_logger_init(&logger, map, log);
    if (map != nullptr) {
        chunkKey = map->map(map->handle, kChunkKeyUri);
        chunkType = map->map(map->handle, LV2_ATOM__Chunk);
    }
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

void CLv2Plugin::Activate() { instance.Activate(); }

void CLv2Plugin::Deactivate() { instance.Deactivate(); }

void CLv2Plugin::PostControlPorts() {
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
        instance.PostParameterChange(PreampParameters[k].id, value);
    }
}

void CLv2Plugin::Run(std::uint32_t frames) {
    PostControlPorts();
    const bool connected =
        inputs[0] != nullptr && inputs[1] != nullptr && outputs[0] != nullptr && outputs[1] != nullptr;
    // Without buffers the block is empty, but the port changes still apply.
    const float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    instance.Process(in, out, connected ? frames : 0);
    if (latencyOut != nullptr) {
        *latencyOut = static_cast<float>(instance.Latency());
    }
}

LV2_State_Status CLv2Plugin::Save(LV2_State_Store_Function store, LV2_State_Handle handle) {
    if (map == nullptr) {
        return LV2_STATE_ERR_NO_FEATURE;
    }
    // A save holds what the control ports hold now, the values the next
    // block hands over, whether or not a block ran since the host set them.
    // The host may write a port on its audio thread meanwhile: each value is
    // read whole, as an atomic load, and is the port's old or new value.
    std::array<ParameterValue, kControlCount> ports{};
    std::size_t connected = 0;
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        if (controls[k] != nullptr) {
            const float value =
                std::atomic_ref<float>(*const_cast<float*>(controls[k])).load(std::memory_order_relaxed);
            ports[connected++] = {PreampParameters[k].id, value};
        }
    }
    const std::vector<unsigned char> chunk = instance.SaveState({ports.data(), connected});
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
        // A state of port values alone is what a factory preset is, and what
        // hosts hand over to reset an instance (jalv does at every start):
        // the ports carry the settings. Nothing to note.
        return LV2_STATE_SUCCESS;
    }
    if (type != chunkType) {
        LogError("Grombler: the saved settings are not a chunk; the current settings stay\n");
        return LV2_STATE_ERR_BAD_TYPE;
    }
    const std::string problem = instance.LoadState(value, size);
    if (!problem.empty()) {
        LogError("Grombler: damaged " + problem + "; the current settings stay\n");
        return LV2_STATE_ERR_UNKNOWN;
    }
    // A host restores the control ports along with the state, before or
    // after this call; the ports win, so that the effect always runs what
    // the host shows whichever order it uses. The next block applies every
    // port value over the restored sliders.
    appliedControls.fill(std::numeric_limits<float>::quiet_NaN());
    return LV2_STATE_SUCCESS;
}

void CLv2Plugin::LogError(const std::string& text) { lv2_log_error(&logger, "%s", text.c_str()); }

}  // namespace lv2glue
