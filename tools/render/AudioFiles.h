// Audio in and out through libsndfile: any file format it reads as input
// (standard input too), the built-in demo riff as the input when no file is
// given, and an output written through an OutputFile, into a pipe too.
#pragma once

#include "OutputFile.h"
#include "RenderError.h"
#include "StreamedOutput.h"

#include <sndfile.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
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
    // Where a damaged input that was kept ended early; empty when it was whole.
    virtual std::string damage() const { return {}; }
};

// What to do with an input that ends before its header says it does, or
// whose decoder fails part way (a cut WAV, a FLAC with a corrupt frame).
enum class DamagedInput {
    Refuse,  // DamagedInputError when the damage is reached
    Keep,    // what came before it is the input; damage() says where it ended
};

class DamagedInputError : public RenderError {
public:
    using RenderError::RenderError;
};

// "-" is standard input. Throws RenderError for a missing or unreadable file.
std::unique_ptr<AudioSource> openAudioFile(const std::filesystem::path& path,
                                           DamagedInput damaged = DamagedInput::Refuse);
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
