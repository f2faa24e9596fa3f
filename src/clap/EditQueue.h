// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's edits on their way from the main thread to the host: the main
// thread queues them, the audio thread (or whichever thread the host flushes
// on) takes them and pushes them as output events. One writer, one reader, no
// lock and no allocation; a full queue drops the newest edit's event, never
// the value the instance already received.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace clapglue {

struct QueuedEdit {
    enum Kind : std::uint8_t { Begin, Value, End };
    Kind kind = Value;
    std::uint32_t id = 0;
    double value = 0;
};

class EditQueue {
public:
    static constexpr std::size_t Capacity = 256;

    // Main thread. False when the queue is full.
    bool Push(const QueuedEdit& edit) {
        const std::size_t tail = writeAt.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % Capacity;
        if (next == readAt.load(std::memory_order_acquire)) return false;
        slots[tail] = edit;
        writeAt.store(next, std::memory_order_release);
        return true;
    }

    // The reading thread. False when nothing waits.
    bool Pop(QueuedEdit& edit) {
        const std::size_t head = readAt.load(std::memory_order_relaxed);
        if (head == writeAt.load(std::memory_order_acquire)) return false;
        edit = slots[head];
        readAt.store((head + 1) % Capacity, std::memory_order_release);
        return true;
    }

    // The edit at the front, left in the queue; false when nothing waits.
    bool Peek(QueuedEdit& edit) const {
        const std::size_t head = readAt.load(std::memory_order_relaxed);
        if (head == writeAt.load(std::memory_order_acquire)) return false;
        edit = slots[head];
        return true;
    }

private:
    std::array<QueuedEdit, Capacity> slots{};
    std::atomic<std::size_t> writeAt{0};
    std::atomic<std::size_t> readAt{0};
};

}  // namespace clapglue
