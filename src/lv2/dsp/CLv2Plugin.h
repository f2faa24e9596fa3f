// One instance of the LV2 plug-in: the effect, the host's port buffers, and
// the services the runtime asks of its host answered from what LV2 gives
// (the rate at instantiation, the latency through its output port). The
// control ports carry the sliders' own values; a changed port value goes
// through the same slider rule as a VST 2.x parameter change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/log/logger.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "effect/SliderGuard.h"
#include "effect/TTavrinEffect.h"
#include "lv2/Lv2Identity.h"
#include "runtime/RuntimeHost.h"

namespace lv2glue {

class CLv2Plugin final : public RuntimeHost {
public:
    CLv2Plugin(double sampleRate, const LV2_Feature* const* features);
    ~CLv2Plugin();

    CLv2Plugin(const CLv2Plugin&) = delete;
    CLv2Plugin& operator=(const CLv2Plugin&) = delete;

    void ConnectPort(std::uint32_t port, void* data);
    void Activate();
    void Run(std::uint32_t frames);
    void Deactivate();

    LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    // RuntimeHost
    float SampleRate() override;
    std::int32_t BlockSize() override;
    void ReportLatency(std::int32_t samples) override;
    bool AskTime(std::int32_t wanted, HostTime& time) override;
    void BeginEdit(std::int32_t parameter) override;
    void AutomateParameter(std::int32_t parameter, double normalized) override;
    void EndEdit(std::int32_t parameter) override;
    bool RepaintEditor() override;
    TavrinCanvas* Canvas() override;

private:
    // Hands every control port whose value moved since the last look to the
    // slider rule. Runs on the audio thread while it holds the slider guard.
    void ApplyControlPorts();
    // Writes into a saved chunk what the next ApplyControlPorts would set, so
    // that a save holds the settings the host shows even when no block ran
    // since they changed (a bypassed or deactivated instance). Reads the
    // sliders only, for a save may run beside the audio thread; the caller
    // holds the slider guard.
    void PutPendingControlPorts(std::vector<unsigned char>& chunk) const;
    void LogError(const std::string& text);
    void LogNote(const std::string& text);

    TTavrinEffect effect;
    const double sampleRate;
    SliderGuard sliderGuard;

    const float* inputs[2] = {nullptr, nullptr};
    float* outputs[2] = {nullptr, nullptr};
    std::array<const float*, kControlCount> controls{};
    float* latencyOut = nullptr;
    // The port value last handed to the slider rule; NaN before the first
    // block and after a restore, so that the next block applies every port.
    std::array<float, kControlCount> appliedControls{};
    std::int32_t latency = 0;

    LV2_URID_Map* map = nullptr;
    LV2_Log_Logger logger{};
    LV2_URID chunkKey = 0;
    LV2_URID chunkType = 0;
};

}  // namespace lv2glue
