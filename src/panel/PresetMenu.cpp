// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PresetMenu.h"

#include <mutex>
#include <string>

#include "editor/EditorClient.h"
#include "editor/PanelWindow.h"
#include "runtime/SliderDefaults.h"
#include "runtime/Tavrin.h"

// Builds the factory section of the menu and moves settings between preset arrays and the sliders
// of a running instance. The callback given to the window reads the settings each time it runs,
// and each item's closure applies one bank entry. An item is marked by comparing addresses, so
// MatchingFactoryPreset has to point into the same bank. The closures refer to the bank entry,
// client and runtime without owning them, so these must outlive the menu.
PanelMenuSection FactoryPresetSection(const PreampSettings& current, std::function<void(const FactoryPreset&)> apply) {
    const FactoryPreset* shown = MatchingFactoryPreset(current);
    PanelMenuSection section{"Presets", {}};
    for (const FactoryPreset& preset : FactoryPresetBank())
        section.items.push_back({std::string(preset.name), &preset == shown, [apply, &preset] { apply(preset); }});
    return section;
}

PreampSettings CurrentSettings(EditorClient& client, TTavrin& runtime) {
    PreampSettings settings{};
    std::lock_guard lock(client.RuntimeMutex());
    // The array follows PreampParameters while SliderValues is indexed by slider number, so each
    // value is looked up through its parameter.
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        settings[p] = runtime.SliderValues[static_cast<std::size_t>(PreampParameters[p].slider)];
    return settings;
}

void ApplySettings(EditorClient& client, TTavrin& runtime, std::span<const double> values) {
    {
        std::lock_guard lock(client.RuntimeMutex());
        SetSlidersAsPanelEdits(runtime, values);
    }
    client.SendEditNotices();
}

void AddFactoryPresetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime, SharedPresetChoice choice) {
    window.AddMenuSection([&client, &runtime, choice] {
        return FactoryPresetSection(CurrentSettings(client, runtime),
                                    [&client, &runtime, choice](const FactoryPreset& preset) {
                                        // Set before the settings, so the choice already names
                                        // this preset when the edit notices go out.
                                        choice->name = preset.name;
                                        ApplySettings(client, runtime, preset.values);
                                    });
    });
}
