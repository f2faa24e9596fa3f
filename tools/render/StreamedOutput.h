// SPDX-License-Identifier: GPL-3.0-or-later
// Containers libsndfile cannot write into a pipe whole, written there the way
// their usual decoders expect a stream:
// - WAV: a header whose sizes are the largest value (what sox and ffmpeg
//   write to a pipe; readers take the data to the end of the stream), then
//   the samples as libsndfile writes raw ones;
// - FLAC: everything up to libsndfile's final seek back to fill in the stream
//   summary, and nothing after it (a summary without length or checksum is a
//   valid stream).
#pragma once

#include <sndfile.h>
#include <cstdint>
#include <filesystem>
#include <vector>

// The header of a streamed WAV file for a libsndfile WAV format code; throws
// UsageError for a sample type a streamed WAV is not written in.
std::vector<std::uint8_t> streamedWavHeader(int format, int channels, int sampleRate);
// The raw format code for the samples after that header.
int streamedWavSamples(int format);

// libsndfile virtual I/O onto a descriptor that is written front to back
// only: a seek anywhere but to the current end fails, and everything after
// such a seek is dropped instead of being appended where it does not belong.
class ForwardOnlyOutput {
public:
    ForwardOnlyOutput(int descriptor, const std::filesystem::path& path) : descriptor_(descriptor), path_(path) {}
    SNDFILE* open(SF_INFO& info);

private:
    static sf_count_t length(void* self);
    static sf_count_t seek(sf_count_t offset, int whence, void* self);
    static sf_count_t read(void* into, sf_count_t count, void* self);
    static sf_count_t write(const void* from, sf_count_t count, void* self);
    static sf_count_t tell(void* self);

    int descriptor_;
    std::filesystem::path path_;
    sf_count_t position_ = 0;
    bool abandoned_ = false;  // a seek back failed: the rest has nowhere to go
};
