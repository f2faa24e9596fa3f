// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's CabinetStage on JACK's float buffers, as grombler measures a
// response on before it plays it (CabinetLoad; what plays is the instance's
// own cabinet). It adds no delay at any buffer size, and a new buffer size
// changes nothing in it: the sound and its tail go on.
#pragma once

#include "effect/cabinet/CabinetStage.h"

#include <cstdint>
#include <vector>

class LiveCabinet {
public:
    // Control threads: the responses to play (one per output, or one for
    // both; none: no cabinet) at the session's rate. Frees what the audio
    // thread let go.
    void Use(const std::vector<std::vector<float>>& responses, double sampleRate);
    void Reclaim() { stage.Reclaim(); }

    // The audio thread: the two outputs in place, any number of frames.
    void Process(float* left, float* right, std::uint32_t frames);

private:
    CabinetStage stage;
};
