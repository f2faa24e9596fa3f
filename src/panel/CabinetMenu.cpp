// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/CabinetMenu.h"

#include <cmath>
#include <string>

#include "editor/PanelWindow.h"
#include "effect/CabinetResponses.h"

namespace {

constexpr std::size_t CabinetOn = ParameterIndex("Cabinet");
constexpr std::size_t CabinetType = ParameterIndex("Cabinet Type");

}  // namespace

PanelMenuSection CabinetSection(const PreampSettings& current,
                                std::function<void(bool on, std::optional<int> type)> apply) {
    const bool on = current[CabinetOn] >= 0.5;
    const int type = static_cast<int>(std::lround(current[CabinetType]));
    PanelMenuSection section{"Cabinet", {}};
    section.items.push_back({"On", on, [apply, on] { apply(!on, std::nullopt); }});
    for (int option = 0; option < UserCabinetOption; ++option)
        section.items.push_back({std::string(CabinetTypeOptions[static_cast<std::size_t>(option)]), type == option,
                                 [apply, option] { apply(true, option); }});
    return section;
}

void AddCabinetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime) {
    window.AddMenuSection([&client, &runtime] {
        return CabinetSection(CurrentSettings(client, runtime), [&client, &runtime](bool on, std::optional<int> type) {
            // The other settings as they are when the pick lands, not as the
            // menu saw them when it opened.
            PreampSettings settings = CurrentSettings(client, runtime);
            settings[CabinetOn] = on ? 1 : 0;
            if (type) settings[CabinetType] = *type;
            ApplySettings(client, runtime, settings);
        });
    });
}
