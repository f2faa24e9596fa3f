// SPDX-License-Identifier: GPL-3.0-or-later
// A second guitar DI beside the demo riff, for judging presets on single
// notes as well as chords: a plucked string (Karplus-Strong) with a pick
// attack, playing a short lead phrase (no bends, no vibrato) as a bridge
// pickup delivers it. Always the same samples.
#pragma once

#include <vector>

constexpr int PluckedDiSampleRate = 48000;

// Mono samples at PluckedDiSampleRate, peaking at half of full scale.
std::vector<float> SynthesisePluckedDi();
