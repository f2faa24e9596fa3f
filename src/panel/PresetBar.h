// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the panel for an instance: the preset the settings come from
// (walked through PresetList), Oversample and the A/B slots. Every change is
// set as panel edits, so that the host hears one gesture (begin, change, end)
// per parameter that changes, as after the menu's presets.
#pragma once

#include "panel/PresetChoice.h"

class EditorClient;
class PanelWindow;
class TTavrin;

// Gives the window its bar, on runtime shown through client (read and set
// under the client's lock; the edits delivered after it is released); the
// name it shows follows the choice, which stepping sets.
void AddPresetBar(PanelWindow& window, EditorClient& client, TTavrin& runtime, SharedPresetChoice choice);
