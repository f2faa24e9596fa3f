// SPDX-License-Identifier: GPL-3.0-or-later
// Audio as tests hold it: interleaved float samples with their channel
// count and rate, and a short signal that exercises a preamp.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

struct Audio {
    int channels = 1;
    int sampleRate = 48000;
    std::vector<float> samples;  // interleaved

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// A decaying chord with noise, different on every channel.
Audio testSignal(int channels, int sampleRate, std::size_t frames);

// Audio files through libsndfile: format is its code (major | subtype).
void writeAudio(const std::filesystem::path& path, const Audio& audio, int format);
Audio readAudio(const std::filesystem::path& path);
