// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputUse.h"

#include "PluginInstance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Enough blocks to get through any start-up ramp or short delay.
constexpr int kProbeBlocks = 8;

// A plug-in's outputs for a steady tone on input 0 and, when otherInputs,
// a different tone on every other input.
std::vector<float> outputsFor(const PluginLibrary& library, double sampleRate, int blockSize, bool otherInputs) {
    // Each run gets its own instance, so no filter or delay state carries over from one to the
    // other.
    PluginInstance plugin(library, sampleRate, blockSize);
    plugin.resume();
    const int inputs = plugin.numInputs();
    const int outputs = plugin.numOutputs();
    std::vector<std::vector<float>> in(static_cast<std::size_t>(inputs),
                                       std::vector<float>(static_cast<std::size_t>(blockSize)));
    std::vector<std::vector<float>> out(static_cast<std::size_t>(outputs),
                                        std::vector<float>(static_cast<std::size_t>(blockSize)));
    std::vector<float*> inPointers, outPointers;
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());
    std::vector<float> heard;
    for (int block = 0; block < kProbeBlocks; ++block) {
        for (int c = 0; c < inputs; ++c) {
            for (int i = 0; i < blockSize; ++i) {
                // Time runs on across blocks, so the tones have no jump at a block edge.
                const double t = (static_cast<double>(block) * blockSize + i) / sampleRate;
                // Input 0 gets 220 Hz, input 1 gets 440 Hz, and so on. Input 0 is the same in both
                // runs; the others are silent in the first.
                const double frequency = 220.0 * (c + 1);
                in[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                    (c == 0 || otherInputs) ? static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * t))
                                            : 0.0f;
            }
        }
        plugin.process(inPointers.data(), outPointers.data(), blockSize);
        // Appends block by block, channel after channel: two outputs at 512 frames give 8 * 2 *
        // 512 = 8192 samples.
        for (const auto& channel : out) heard.insert(heard.end(), channel.begin(), channel.end());
    }
    return heard;
}

}  // namespace

bool processesOnlyFirstInput(const PluginLibrary& library, double sampleRate, int blockSize) {
    // The comparison is exact, so a plug-in whose output varies from run to run, or contains a
    // NaN, counts as using its other inputs. That is the cautious answer for it. One with a single
    // input and repeatable output gives true.
    return outputsFor(library, sampleRate, blockSize, false) == outputsFor(library, sampleRate, blockSize, true);
}
