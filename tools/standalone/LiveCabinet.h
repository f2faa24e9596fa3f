// SPDX-License-Identifier: GPL-3.0-or-later
// The cabinet on a live output: the convolver with one partition per audio
// buffer, so that it adds no delay, handed to the audio thread without
// either side waiting. A new response or buffer size builds a new convolver
// on a control thread; the audio thread picks it up at its next block, and
// the one it let go is freed back on a control thread.
#pragma once

#include "Convolver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class LiveCabinet {
public:
    LiveCabinet() = default;
    // Only once the audio thread has stopped for good.
    ~LiveCabinet();
    LiveCabinet(const LiveCabinet&) = delete;
    LiveCabinet& operator=(const LiveCabinet&) = delete;

    // Control threads. The responses to play (none: no cabinet), for blocks
    // of `frames`.
    void Use(std::vector<std::vector<float>> responses, std::uint32_t frames);
    // The audio buffer's new size, with the responses in use.
    void Resize(std::uint32_t frames);
    // Frees the convolver the audio thread let go, if any.
    void Reclaim();

    // The audio thread: the two outputs in place. Without a cabinet, or while
    // the one for a new buffer size is still on its way, they pass as they are.
    void Process(float* left, float* right, std::uint32_t frames);

private:
    struct Stage {
        std::unique_ptr<Convolver> convolver;  // null: no cabinet
        std::vector<double> interleaved;       // one partition of both channels
    };

    void HandOver(std::unique_ptr<Stage> stage);

    std::mutex control;  // between control threads; the audio thread never takes it
    std::vector<std::vector<float>> responses;
    std::uint32_t frames = 0;

    Stage* current = nullptr;  // the audio thread's
    std::atomic<Stage*> pending{nullptr};
    std::atomic<Stage*> retired{nullptr};
};
