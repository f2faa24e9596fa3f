// One instance of the LV2 plug-in: the host's port buffers translated for the
// format-neutral PreampInstance. The control ports carry the sliders' own
// values; a changed port value goes to the instance as a parameter change,
// which the slider rule takes as it takes a VST 2.x one. The latency output
// port shows the instance's latency after every block.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <lv2/core/lv2.h>
#include <lv2/log/logger.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "effect/PreampInstance.h"
#include "lv2/Lv2Identity.h"

namespace lv2glue {

class CLv2Plugin final {
public:
    CLv2Plugin(double sampleRate, const LV2_Feature* const* features);

    CLv2Plugin(const CLv2Plugin&) = delete;
    CLv2Plugin& operator=(const CLv2Plugin&) = delete;

    void ConnectPort(std::uint32_t port, void* data);
    void Activate();
    void Run(std::uint32_t frames);
    void Deactivate();

    LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
    // Hands every control port whose value moved since the last look to the
    // instance. Runs on the audio thread.
    void PostControlPorts();
    void LogError(const std::string& text);

    PreampInstance instance;

    const float* inputs[2] = {nullptr, nullptr};
    float* outputs[2] = {nullptr, nullptr};
    std::array<const float*, kControlCount> controls{};
    float* latencyOut = nullptr;
    // The port value last handed to the instance; NaN before the first block
    // and after a restore, so that the next block hands over every port.
    std::array<float, kControlCount> appliedControls{};

    LV2_URID_Map* map = nullptr;
    LV2_Log_Logger logger{};
    LV2_URID chunkKey = 0;
    LV2_URID chunkType = 0;
};

}  // namespace lv2glue
