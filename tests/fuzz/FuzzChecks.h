// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target checks after feeding the instance: the output of a
// block of noise in both precisions. A failed check aborts with a message, so
// libFuzzer keeps the input that caused it.
#pragma once

#include "HostedPlugin.h"

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

template <typename Sample>
bool AllFinite(const StereoBuffers<Sample>& buffers, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!std::isfinite(buffers.outputLeft[static_cast<std::size_t>(i)]) ||
            !std::isfinite(buffers.outputRight[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

// Processes a block of noise in each precision and requires finite output.
inline void CheckNoiseComesOutFinite(HostedPlugin& plugin, int frames) {
    NoiseSource noise(99);
    StereoBuffers<float> singles(static_cast<std::size_t>(frames));
    StereoBuffers<double> doubles(static_cast<std::size_t>(frames));
    FuzzCheck(ProcessNoiseBlock(plugin, singles, frames, noise), "single-precision output not finite");
    FuzzCheck(ProcessNoiseBlock(plugin, doubles, frames, noise), "double-precision output not finite");
}
