// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PresetBar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "editor/EditorClient.h"
#include "editor/PanelWindow.h"
#include "effect/CabinetResponses.h"
#include "panel/CabinetLoader.h"
#include "panel/PresetList.h"
#include "runtime/SliderDefaults.h"
#include "runtime/Tavrin.h"

namespace {

constexpr auto OversampleIndex = static_cast<std::size_t>(ParameterIndex("Oversample"));
constexpr auto CabinetIndex = static_cast<std::size_t>(ParameterIndex("Cabinet"));
constexpr auto CabinetTypeIndex = static_cast<std::size_t>(ParameterIndex("Cabinet Type"));

class PresetBarModel final : public PanelBarModel {
public:
    PresetBarModel(EditorClient& client, TTavrin& runtime, CabinetLoaderSource loader)
        : client(client), runtime(runtime), loader(std::move(loader)) {}

    std::string PresetName() override {
        const PreampSettings settings = Settings();
        for (const ListedPreset& preset : PresetList()) {
            if (SettingsShowPreset(settings, preset.values)) {
                current = preset.name;
                break;
            }
        }
        return current;
    }

    bool PresetModified() override {
        const PreampSettings settings = Settings();
        for (const ListedPreset& preset : PresetList())
            if (preset.name == current) return !SettingsShowPreset(settings, preset.values);
        return false;
    }

    void StepPreset(int step) override {
        const std::vector<ListedPreset> list = PresetList();
        const ListedPreset* next = SteppedPreset(list, current, step);
        if (next == nullptr) return;
        current = next->name;
        Apply(next->values);
    }

    std::vector<std::string> OversampleNames() override {
        const auto& options = PreampParameters[OversampleIndex].options;
        return std::vector<std::string>(options.begin(), options.end());
    }

    std::size_t Oversample() override {
        const PreampParameter& parameter = PreampParameters[OversampleIndex];
        const double value = Settings()[OversampleIndex];
        return static_cast<std::size_t>(std::clamp(value - parameter.min, 0.0, parameter.max - parameter.min) + 0.5);
    }

    void SetOversample(std::size_t option) override {
        PreampSettings settings = Settings();
        settings[OversampleIndex] = PreampParameters[OversampleIndex].min + static_cast<double>(option);
        Apply(settings);
    }

    std::size_t Slot() override { return slot; }

    void SwitchSlot() override {
        const std::size_t other = 1 - slot;
        slots[slot] = {Settings(), current, true};
        slot = other;
        // A slot never filled starts as a copy of the other.
        if (!slots[other].filled) {
            slots[other] = slots[1 - other];
            return;
        }
        current = slots[other].preset;
        Apply(slots[other].settings);
    }

    void CopySlot() override { slots[1 - slot] = {Settings(), current, true}; }

    std::string CabinetName() override {
        const auto type = static_cast<std::size_t>(
            std::clamp(std::lround(Settings()[CabinetTypeIndex]), 0L, static_cast<long>(UserCabinetOption)));
        if (type == static_cast<std::size_t>(UserCabinetOption)) {
            CabinetLoader* files = loader ? loader() : nullptr;
            const std::string name = files ? files->UserCabinetName() : std::string();
            if (!name.empty()) return name;
        }
        return std::string(CabinetTypeOptions[type]);
    }

    bool CabinetOn() override { return Settings()[CabinetIndex] >= 0.5; }

    void ToggleCabinet() override {
        PreampSettings settings = Settings();
        settings[CabinetIndex] = settings[CabinetIndex] >= 0.5 ? 0 : 1;
        Apply(settings);
    }

private:
    struct SlotContents {
        PreampSettings settings{};
        std::string preset;
        bool filled = false;
    };

    PreampSettings Settings() {
        PreampSettings settings{};
        std::lock_guard lock(client.RuntimeMutex());
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            settings[p] = runtime.SliderValues[static_cast<std::size_t>(PreampParameters[p].slider)];
        return settings;
    }

    void Apply(const PreampSettings& settings) {
        {
            std::lock_guard lock(client.RuntimeMutex());
            SetSlidersAsPanelEdits(runtime, settings);
        }
        client.SendEditNotices();
    }

    EditorClient& client;
    TTavrin& runtime;
    CabinetLoaderSource loader;
    std::string current;
    std::array<SlotContents, 2> slots;
    std::size_t slot = 0;
};

}  // namespace

void AddPresetBar(PanelWindow& window, EditorClient& client, TTavrin& runtime, CabinetLoaderSource loader) {
    window.SetBar(std::make_unique<PresetBarModel>(client, runtime, std::move(loader)));
}
