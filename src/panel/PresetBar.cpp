// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PresetBar.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorClient.h"
#include "editor/PanelWindow.h"
#include "panel/PresetList.h"
#include "runtime/SliderDefaults.h"
#include "runtime/Tavrin.h"

namespace {

constexpr auto OversampleIndex = static_cast<std::size_t>(ParameterIndex("Oversample"));

class PresetBarModel final : public PanelBarModel {
public:
    // Client and runtime are borrowed and must outlive the window's bar; the choice is shared with
    // the menus, so writing its name here changes what they mark.
    PresetBarModel(EditorClient& client, TTavrin& runtime, SharedPresetChoice choice)
        : client(client), runtime(runtime), choice(std::move(choice)) {}

    // The chosen preset while the settings show it, else the first they show
    // (settings a host restored, a knob turned back); with none, the chosen
    // one stays, marked as modified.
    std::string PresetName() override {
        // One snapshot serves all the comparisons below, so every preset is judged against the
        // same settings.
        const PreampSettings settings = Settings();
        const std::vector<ListedPreset> list = PresetList();
        const auto shown = [&settings](const ListedPreset& preset) {
            return SettingsShowPreset(settings, preset.values);
        };
        // Name and values must both match. If A and B hold equal values and B was chosen, B is
        // found here, where a search by values alone would give A.
        const auto chosen = std::find_if(list.begin(), list.end(), [this, &shown](const ListedPreset& preset) {
            return preset.name == choice->name && shown(preset);
        });
        if (chosen != list.end()) return choice->name;
        if (const auto first = std::find_if(list.begin(), list.end(), shown); first != list.end())
            choice->name = first->name;
        return choice->name;
    }

    bool PresetModified() override {
        const PreampSettings settings = Settings();
        // Compares with the name PresetName last settled on. A name that is not in the list, as
        // after its preset is deleted, has nothing to differ from and counts as unmodified.
        for (const ListedPreset& preset : PresetList())
            if (preset.name == choice->name) return !SettingsShowPreset(settings, preset.values);
        return false;
    }

    void StepPreset(int step) override {
        const std::vector<ListedPreset> list = PresetList();
        const ListedPreset* next = SteppedPreset(list, choice->name, step);
        if (next == nullptr) return;
        // Set before the values are applied, so that among presets with equal values the bar shows
        // the one stepped to.
        choice->name = next->name;
        Apply(next->values);
    }

    std::vector<std::string> OversampleNames() override {
        const auto& options = PreampParameters[OversampleIndex].options;
        return std::vector<std::string>(options.begin(), options.end());
    }

    std::size_t Oversample() override {
        const PreampParameter& parameter = PreampParameters[OversampleIndex];
        const double value = Settings()[OversampleIndex];
        // Turns the value into an option number counted from the minimum. Adding 0.5 before the
        // cast rounds to the nearest: 1.7 above the minimum becomes 2.2 and then 2, and a value
        // below the minimum gives 0.
        return static_cast<std::size_t>(std::clamp(value - parameter.min, 0.0, parameter.max - parameter.min) + 0.5);
    }

    void SetOversample(std::size_t option) override {
        PreampSettings settings = Settings();
        settings[OversampleIndex] = PreampParameters[OversampleIndex].min + static_cast<double>(option);
        Apply(settings);
    }

    std::size_t Slot() override { return slot; }

    void SwitchSlot() override {
        // On the first switch slot 0 is saved, slot 1 is found empty and takes the same contents,
        // and nothing needs applying. After a knob is turned, the next switch saves that to slot 1
        // and brings back slot 0's settings and preset name.
        const std::size_t other = 1 - slot;
        slots[slot] = {Settings(), choice->name, true};
        slot = other;
        // A slot never filled starts as a copy of the other.
        if (!slots[other].filled) {
            slots[other] = slots[1 - other];
            return;
        }
        choice->name = slots[other].preset;
        Apply(slots[other].settings);
    }

    // Stores the current state in the other slot without moving to it, overwriting what that slot
    // held.
    void CopySlot() override { slots[1 - slot] = {Settings(), choice->name, true}; }

private:
    struct SlotContents {
        PreampSettings settings{};
        std::string preset;
        bool filled = false;
    };

    PreampSettings Settings() {
        PreampSettings settings{};
        std::lock_guard lock(client.RuntimeMutex());
        // Settings are in table order while the runtime keeps sliders by number, so each one is
        // looked up through its record.
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            settings[p] = runtime.SliderValues[static_cast<std::size_t>(PreampParameters[p].slider)];
        return settings;
    }

    void Apply(const PreampSettings& settings) {
        {
            // The lock must end before the notices are sent, since they reach the listener, which
            // is to be called with no lock held.
            std::lock_guard lock(client.RuntimeMutex());
            SetSlidersAsPanelEdits(runtime, settings);
        }
        client.SendEditNotices();
    }

    EditorClient& client;
    TTavrin& runtime;
    SharedPresetChoice choice;
    std::array<SlotContents, 2> slots;
    std::size_t slot = 0;
};

}  // namespace

void AddPresetBar(PanelWindow& window, EditorClient& client, TTavrin& runtime, SharedPresetChoice choice) {
    window.SetBar(std::make_unique<PresetBarModel>(client, runtime, std::move(choice)));
}
