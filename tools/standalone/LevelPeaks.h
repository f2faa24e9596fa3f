// SPDX-License-Identifier: GPL-3.0-or-later
// The largest sample the audio thread has seen on the input and the outputs
// since the window last looked: the audio thread raises them without waiting,
// the window takes them (leaving zero) at each of its updates.
#pragma once

#include <atomic>
#include <cstdint>

class LevelPeaks {
public:
    // The audio thread, once a block.
    void Note(const float* input, const float* left, const float* right, std::uint32_t frames);

    struct Taken {
        float input = 0;
        float output = 0;
    };
    // Any other thread.
    Taken Take();

private:
    static void Raise(std::atomic<float>& peak, float value);

    std::atomic<float> input{0};
    std::atomic<float> output{0};
};
