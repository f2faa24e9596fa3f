// SPDX-License-Identifier: GPL-3.0-or-later
// Audio out through libsndfile: an output written through an OutputFile, into
// a pipe too. The inputs come from AudioSource.h.
#pragma once

#include "AudioSource.h"
#include "OutputFile.h"
#include "RenderError.h"
#include "StreamedOutput.h"

#include <sndfile.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class AudioFileWriter {
public:
    // file stays owned by the caller and must outlive the writer.
    AudioFileWriter(OutputFile& file, int format, int channels, int sampleRate);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    int channels() const { return channels_; }
    void write(const double* interleaved, std::int64_t frames);
    // Completes the file and gives it its name.
    void commit();
    // Samples beyond full scale: clipped in an integer output, kept in a
    // lossy one (where a decoder to integers clips them), none counted in a
    // float one.
    std::int64_t samplesBeyondFullScale() const { return beyondFullScale_; }
    std::int64_t samplesWritten() const { return written_; }

private:
    OutputFile& file_;
    std::unique_ptr<ForwardOnlyOutput> forwardOnly_;
    SNDFILE* sound_ = nullptr;
    int channels_;
    bool countsBeyondFullScale_;
    std::int64_t beyondFullScale_ = 0;
    std::int64_t written_ = 0;
};
