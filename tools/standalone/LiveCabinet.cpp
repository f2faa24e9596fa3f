// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveCabinet.h"

LiveCabinet::~LiveCabinet() {
    delete current;
    delete pending.load();
    delete retired.load();
}

void LiveCabinet::Use(std::vector<std::vector<float>> newResponses, std::uint32_t newFrames) {
    std::lock_guard lock(control);
    responses = std::move(newResponses);
    frames = newFrames;
    auto stage = std::make_unique<Stage>();
    if (!responses.empty() && frames > 0) {
        stage->convolver = std::make_unique<Convolver>(responses, 2, static_cast<int>(frames));
        stage->interleaved.resize(2 * static_cast<std::size_t>(frames));
    }
    HandOver(std::move(stage));
}

void LiveCabinet::Resize(std::uint32_t newFrames) {
    std::vector<std::vector<float>> kept;
    {
        std::lock_guard lock(control);
        if (newFrames == frames) return;
        kept = responses;
    }
    Use(std::move(kept), newFrames);
}

void LiveCabinet::HandOver(std::unique_ptr<Stage> stage) {
    Reclaim();
    // One the audio thread has not taken yet is replaced: it never saw it.
    delete pending.exchange(stage.release(), std::memory_order_acq_rel);
}

void LiveCabinet::Reclaim() { delete retired.exchange(nullptr, std::memory_order_acq_rel); }

void LiveCabinet::Process(float* left, float* right, std::uint32_t blockFrames) {
    // A new stage is taken only when the slot for the old one is free, which
    // only a control thread empties: the old one is never lost.
    if (retired.load(std::memory_order_acquire) == nullptr) {
        if (Stage* next = pending.exchange(nullptr, std::memory_order_acq_rel)) {
            retired.store(current, std::memory_order_release);
            current = next;
        }
    }
    if (current == nullptr || !current->convolver || current->convolver->partition() != static_cast<int>(blockFrames))
        return;
    double* both = current->interleaved.data();
    for (std::uint32_t i = 0; i < blockFrames; ++i) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    current->convolver->processPartition(both);
    for (std::uint32_t i = 0; i < blockFrames; ++i) {
        left[i] = static_cast<float>(both[2 * i]);
        right[i] = static_cast<float>(both[2 * i + 1]);
    }
}
