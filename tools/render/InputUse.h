// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a plug-in with several inputs processes only its first: a preamp
// modelled as a mono chain often declares two inputs for stereo hosts and
// ignores the second. Found out by trying: two fresh instances get the same
// signal on the first input and different signals on the others; identical
// outputs mean the others are never heard.
#pragma once

class PluginLibrary;

bool processesOnlyFirstInput(const PluginLibrary& library, double sampleRate, int blockSize);
