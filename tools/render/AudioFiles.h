// Audio in and out through libsndfile: any file format it reads as input, the
// built-in demo riff as the input when no file is given, and an output
// written through an OutputFile.
#pragma once

#include "OutputFile.h"

#include <sndfile.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual int channels() const = 0;
    virtual int sampleRate() const = 0;
    virtual std::int64_t frames() const = 0;
    // libsndfile format code (major format and sample type) of the source.
    virtual int format() const = 0;
    // Reads up to frames interleaved frames; answers how many it read.
    virtual std::int64_t read(double* interleaved, std::int64_t frames) = 0;
};

// Throws RenderError for a missing or unreadable file.
std::unique_ptr<AudioSource> openAudioFile(const std::filesystem::path& path);
// Mono samples held in memory (the demo riff), as 32-bit float WAV.
std::unique_ptr<AudioSource> memoryAudio(std::vector<float> samples, int sampleRate);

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
    // Samples beyond full scale that an integer output clipped.
    std::int64_t clippedSamples() const { return clipped_; }
    std::int64_t samplesWritten() const { return written_; }

private:
    OutputFile& file_;
    SNDFILE* sound_ = nullptr;
    int channels_;
    bool clips_;
    std::int64_t clipped_ = 0;
    std::int64_t written_ = 0;
};
