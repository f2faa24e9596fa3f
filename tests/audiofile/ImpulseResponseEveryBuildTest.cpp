// SPDX-License-Identifier: GPL-3.0-or-later
// One impulse response file read into the same cabinet, to the bit, by every
// build (Linux, Windows x86-64, Windows x86): each case's cabinet is stored
// as a hash of its samples, so that a build reading or resampling otherwise
// fails here.
#include "audiofile/ImpulseResponseFile.h"

#include "HashOfBits.h"
#include "ScratchDirectory.h"
#include "TestAudio.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>

namespace {

// A ringing, decaying response made of multiplications and additions only,
// so that every build writes the same samples; each channel rings at its
// own pitch.
Audio RingingResponse(int channels, int sampleRate, std::size_t frames) {
    Audio response{channels, sampleRate, std::vector<float>(frames * static_cast<std::size_t>(channels))};
    const double pulls[2] = {1.9502, 1.9302};  // 0.99 per sample, about 1.2 and 1.6 kHz at 44.1 kHz
    for (int c = 0; c < channels; ++c) {
        double previous = 0.0, current = 0.1;  // peaks below full scale
        for (std::size_t i = 0; i < frames; ++i) {
            response.samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(current);
            const double next = pulls[c] * current - 0.9801 * previous;
            previous = current;
            current = next;
        }
    }
    return response;
}

struct StoredCabinet {
    const char* name;
    const char* file;
    int format;
    int channels;
    int fileRate;
    double sessionRate;
    std::size_t frames;  // at the session's rate
    std::uint64_t hash;  // of the channels' samples, one after the other
};

TEST(ImpulseResponseEveryBuild, ReadsEachFileIntoTheStoredCabinet) {
    const StoredCabinet table[] = {
        {"float WAV, stereo, resampled", "room.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 48000, 2176,
         0x67c3df6576c509aaull},
        {"24-bit FLAC at the session's rate", "cab.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 48000, 48000, 2000,
         0x6894744c4265c963ull},
        {"16-bit FLAC, resampled", "cab16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, 48000, 2176,
         0xee1b343efa2a83f2ull},
    };
    ScratchDirectory scratch;
    for (const StoredCabinet& c : table) {
        SCOPED_TRACE(c.name);
        writeAudio(scratch / c.file, RingingResponse(c.channels, c.fileRate, 2000), c.format);
        const ImpulseResponseRead read = ReadImpulseResponseFile(scratch / c.file, c.sessionRate);
        const auto* cabinet = std::get_if<UserCabinet>(&read);
        ASSERT_NE(cabinet, nullptr) << std::get<ImpulseResponseRefusal>(read).reason;
        EXPECT_EQ(cabinet->name, c.file);
        ASSERT_EQ(cabinet->channels.size(), static_cast<std::size_t>(c.channels));
        std::vector<float> samples;
        for (const std::vector<float>& channel : cabinet->channels) {
            EXPECT_EQ(channel.size(), c.frames);
            samples.insert(samples.end(), channel.begin(), channel.end());
        }
        EXPECT_EQ(HashOfBits(samples), c.hash) << "0x" << std::hex << HashOfBits(samples);
    }
}

}  // namespace
