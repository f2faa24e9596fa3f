// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrialWrite.h"

#include <sndfile.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Writes a short test sound in the given format to a temporary file and reads the header back to
// learn the stored sample rate. One descriptor serves both passes and stays owned by the FILE
// handle, which closes it on every return.
std::optional<int> sampleRateAfterWriting(int format, int channels, int sampleRate) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    if (!file) return std::nullopt;
    const int descriptor = fileno(file.get());
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    SNDFILE* written = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
    if (written == nullptr) return std::nullopt;
    // Long enough for a decoder to find its first frames by.
    const sf_count_t frames = std::max(64, sampleRate / 10);
    std::vector<float> sound(static_cast<std::size_t>(channels * frames));
    for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = (i % 2 == 0) ? 0.25f : -0.25f;
    // A short write is remembered, not returned at once, so that the handle is still closed;
    // closing can fail too and counts the same.
    const bool complete = sf_writef_float(written, sound.data(), frames) == frames;
    if (sf_close(written) != 0 || !complete) return std::nullopt;

    // Writing moved the shared file offset, so reading has to start from the beginning again.
    if (lseek(descriptor, 0, SEEK_SET) != 0) return std::nullopt;
    SF_INFO readBack{};
    SNDFILE* reading = sf_open_fd(descriptor, SFM_READ, &readBack, SF_FALSE);
    if (reading == nullptr) return sampleRate;
    sf_close(reading);
    return readBack.samplerate;
}
