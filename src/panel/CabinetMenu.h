// SPDX-License-Identifier: GPL-3.0-or-later
// The "Cabinet" section of the panel's menu: the cabinet switched on or off,
// and the factory cabinets by name, the one Cabinet Type holds marked.
// Picking a cabinet chooses it and switches the cabinet on; each parameter
// that changes is a panel edit, one host gesture per change, as a preset's.
#pragma once

#include <functional>
#include <optional>

#include "editor/PanelMenu.h"
#include "panel/PresetMenu.h"

class EditorClient;
class PanelWindow;
class TTavrin;

// The section for the current settings; a pick hands whether the cabinet
// plays and the Cabinet Type option it plays (none: as it is).
PanelMenuSection CabinetSection(const PreampSettings& current,
                                std::function<void(bool on, std::optional<int> type)> apply);

// Adds the section to a window whose panel shows runtime through client.
void AddCabinetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime);
