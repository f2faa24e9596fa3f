// Audio in through libsndfile: any file format it reads (standard input too),
// or samples held in memory (the demo riff), with a file that ends before its
// header says it does told apart from one that is whole.
#pragma once

#include "ToolError.h"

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

class DamagedInputError : public ToolError {
public:
    using ToolError::ToolError;
};

// "-" is standard input. Throws ToolError for a missing or unreadable file,
// naming it by its role ("input file", "impulse response").
std::unique_ptr<AudioSource> openAudioFile(const std::filesystem::path& path,
                                           DamagedInput damaged = DamagedInput::Refuse,
                                           const std::string& role = "input file");
// Mono samples held in memory (the demo riff), as 32-bit float WAV.
std::unique_ptr<AudioSource> memoryAudio(std::vector<float> samples, int sampleRate);
