// SPDX-License-Identifier: GPL-3.0-or-later
// A plucked note (a decaying sine) through an instance, Block frames at a
// time, into both inputs; the left output. Formats compared on it get the
// same signal in the same blocks.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// process(float** inputs, float** outputs) runs one block of Block frames.
template <std::size_t Block, typename Process>
std::vector<float> RenderPluckedNote(int blocks, Process&& process) {
    std::vector<float> result;
    for (int b = 0; b < blocks; ++b) {
        float in[Block];
        for (std::size_t i = 0; i < Block; ++i) {
            const auto n = static_cast<double>(static_cast<std::size_t>(b) * Block + i);
            in[i] = static_cast<float>(0.5 * std::exp(-0.001 * n) * std::sin(0.03 * n));
        }
        float outLeft[Block], outRight[Block];
        float* ins[2] = {in, in};
        float* outs[2] = {outLeft, outRight};
        process(ins, outs);
        result.insert(result.end(), outLeft, outLeft + Block);
    }
    return result;
}
