// Audio in and out through libsndfile: any file format it reads as input, the
// built-in demo riff as the input when no file is given, and an output file
// that keeps the input's format unless told otherwise and only appears once
// complete.
#pragma once

#include "AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sndfile.h>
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

enum class SampleType { SameAsInput, Float, Pcm24, Pcm16 };

// The output's format code: the major format named by the output file's
// extension (the input's when the extension names none) with the requested
// sample type. Throws RenderError when the two do not go together.
int outputFormatFor(int inputFormat, const std::filesystem::path& output, SampleType type);

class AudioFileWriter {
public:
    AudioFileWriter(const std::filesystem::path& path, int format, int channels, int sampleRate);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    void write(const float* interleaved, std::int64_t frames);
    void write(const double* interleaved, std::int64_t frames);
    // Completes the file and gives it its name.
    void commit();

private:
    void check(sf_count_t written, std::int64_t frames);

    std::filesystem::path path_;
    AtomicFile file_;
    SNDFILE* sound_ = nullptr;
};
