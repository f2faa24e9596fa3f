// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the audio thread's slider writes and a concurrent state save apart
// without ever making the audio thread wait: the audio side only tries (and
// on failure leaves its port changes for the next block), the other side
// spins until it gets its turn. Neither side makes a system call, so the
// audio thread stays real-time safe.
#pragma once

#include <atomic>
#include <thread>

class SliderGuard {
public:
    bool TryEnter() { return !busy.test_and_set(std::memory_order_acquire); }

    void Enter() {
        while (busy.test_and_set(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }

    void Leave() { busy.clear(std::memory_order_release); }

private:
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
};
