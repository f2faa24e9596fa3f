// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in demo: about eight seconds of a guitar riff as it leaves the
// pickup (a DI signal), synthesised with plucked strings. Always the same
// samples, so renders of it can be compared.
#pragma once

#include <vector>

constexpr int kDemoSampleRate = 48000;

// Mono samples at kDemoSampleRate, peaking at half of full scale.
std::vector<float> synthesiseDemoRiff();
