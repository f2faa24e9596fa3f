// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for renders: the plug-in library loaded into the test itself
// and driven through the binary interface by the stand-in host, with the
// calls grombler-render makes (open, rate, block size, resume, parameters,
// blocks).
#pragma once

#include "TestAudio.h"

#include <functional>
#include <utility>
#include <vector>

struct InProcessSettings {
    int blockSize = 512;
    bool doublePrecision = false;
    std::vector<std::pair<int, float>> parameters;  // index, normalised value
    // When given, the program's state (effGetChunk) is handed back made
    // into this (effSetChunk) before the parameters are set: a host
    // restoring a session.
    std::function<std::vector<unsigned char>(const std::vector<unsigned char>&)> state;
};

// Processes input (mono input feeds every plug-in input) and answers the
// plug-in's interleaved outputs, as floats.
Audio processInProcess(const char* library, const Audio& input, const InProcessSettings& settings);
