// SPDX-License-Identifier: GPL-3.0-or-later
// Sliders set from the panel as a whole (its menu's reset and presets),
// followed by one run of the slider section; each change is recorded for the
// host as a gesture of its own (begin, change, end). Sliders that already
// hold their new value record nothing.
#pragma once

#include <span>

class TTavrin;

// Every declared slider back to its declared default, as a fresh instance
// has it. The caller holds the instance lock. Answers how many changed.
int ResetSlidersToDefaults(TTavrin& runtime);

// The declared sliders, in order, to the values given (one per slider, as
// many as given), each taken by the slider rule as a host's value is. The
// caller holds the instance lock. Answers how many changed.
int SetSlidersAsPanelEdits(TTavrin& runtime, std::span<const double> values);
