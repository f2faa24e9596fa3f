#include "TestAudio.h"

#include <cmath>
#include <cstdint>
#include <numbers>

Audio testSignal(int channels, int sampleRate, std::size_t frames) {
    Audio audio{channels, sampleRate, std::vector<float>(frames * channels)};
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double envelope = 0.6 * std::exp(-3.0 * t);
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
            const double chord = std::sin(2 * std::numbers::pi * (82.41 + 30.0 * c) * t) +
                                 0.5 * std::sin(2 * std::numbers::pi * 123.47 * t);
            audio.samples[i * channels + c] = static_cast<float>(envelope * chord + hiss);
        }
    }
    return audio;
}
