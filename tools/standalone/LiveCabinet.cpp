/*
 * Feeds float buffers to the double-precision stage in pieces copied through a fixed stack array,
 * so a block of any length needs no allocation here.
 */
#include "LiveCabinet.h"

#include <algorithm>

void LiveCabinet::Use(const std::vector<std::vector<float>>& responses, double sampleRate) {
    if (responses.empty()) {
        stage.Use({}, sampleRate);
    } else {
        // Responses past the second are ignored; an empty second one tells the stage there is just
        // one.
        stage.Use(responses.front(), responses.size() > 1 ? responses[1] : std::vector<float>{}, sampleRate);
    }
}

void LiveCabinet::Process(float* left, float* right, std::uint32_t frames) {
    constexpr std::uint32_t kChunk = 256;
    double both[2][kChunk];
    for (std::uint32_t done = 0; done < frames; done += kChunk) {
        // The last piece may be short: 600 frames go as 256, 256 and 88.
        const std::uint32_t span = std::min(kChunk, frames - done);
        std::copy_n(left + done, span, both[0]);
        std::copy_n(right + done, span, both[1]);
        stage.Process(both[0], both[1], static_cast<int>(span));
        std::copy_n(both[0], span, left + done);
        std::copy_n(both[1], span, right + done);
    }
}
