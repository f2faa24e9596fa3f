// SPDX-License-Identifier: GPL-3.0-or-later
// The "Presets" section of the panel's menu: the factory bank by name, the
// preset the current settings show marked. Picking one sets every parameter
// it changes as a panel edit, so the host hears one gesture per change, as
// after the menu's reset.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "editor/PanelMenu.h"
#include "effect/FactoryPresets.h"
#include "panel/PresetChoice.h"

class EditorClient;
class PanelWindow;
class TTavrin;

// The settings of an instance, in the order of PreampParameters.
using PreampSettings = std::array<double, PreampParameters.size()>;

// The section; a pick hands the preset to apply.
PanelMenuSection FactoryPresetSection(const PreampSettings& current, std::function<void(const FactoryPreset&)> apply);

// The settings runtime shows, read under the client's lock.
PreampSettings CurrentSettings(EditorClient& client, TTavrin& runtime);
// Sets the values (in the order of PreampParameters) as panel edits under the
// client's lock, then delivers the edits with the lock released.
void ApplySettings(EditorClient& client, TTavrin& runtime, std::span<const double> values);

// Adds the section to a window whose panel shows runtime through client:
// the settings are read and a pick is applied under the client's lock, and
// the edits are delivered after it is released. A pick becomes the choice.
void AddFactoryPresetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime, SharedPresetChoice choice);
