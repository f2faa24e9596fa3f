// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestAudio.h"

#include "audiofile/SoundFileOpen.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

Audio testSignal(int channels, int sampleRate, std::size_t frames) {
    Audio audio{channels, sampleRate, std::vector<float>(frames * channels)};
    // The fixed seed makes equal arguments give the same samples on every call.
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Starts at 0.6 and falls to about 0.03 after one second. With the chord at most 1.5 and
        // the hiss 0.01, peaks stay below 0.91, inside full scale.
        const double envelope = 0.6 * std::exp(-3.0 * t);
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            // The shift leaves 24 bits, so the quotient lies in [0, 1) and the hiss between -0.01
            // and just under 0.01.
            const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
            // Only the first tone moves with the channel: 82.41 Hz on channel 0, 112.41 Hz on
            // channel 1.
            const double chord = std::sin(2 * std::numbers::pi * (82.41 + 30.0 * c) * t) +
                                 0.5 * std::sin(2 * std::numbers::pi * 123.47 * t);
            audio.samples[i * channels + c] = static_cast<float>(envelope * chord + hiss);
        }
    }
    return audio;
}

void writeAudio(const std::filesystem::path& path, const Audio& audio, int format) {
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    info.format = format;
    SNDFILE* file = OpenSoundFile(path, SFM_WRITE, info);
    if (file == nullptr) throw std::runtime_error("cannot write test audio " + path.string());
    sf_writef_float(file, audio.samples.data(), static_cast<sf_count_t>(audio.frames()));
    sf_close(file);
}

Audio readAudio(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = OpenSoundFile(path, SFM_READ, info);
    if (file == nullptr) throw std::runtime_error("cannot read rendered audio " + path.string());
    // Read to the end rather than to the header's count: a streamed file
    // may not know its length.
    Audio audio{info.channels, info.samplerate, {}};
    std::vector<float> block(static_cast<std::size_t>(4096 * info.channels));
    sf_count_t got = 0;
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0) {
        // The count got is in frames, so a last read of 100 stereo frames appends 200 samples and
        // leaves out what an earlier read left in the block.
        audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    sf_close(file);
    return audio;
}
