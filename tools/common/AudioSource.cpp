// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioSource.h"

#include "audiofile/SoundFileLength.h"

#include <sndfile.h>
#include <unistd.h>
#include <algorithm>
#include <limits>
#include <string>

namespace {

// Reads a file or standard input front to back through one libsndfile handle, which it owns from
// construction to destruction. position_ counts the frames delivered, and the first read to reach
// the end compares that count with what the file declared.
class SoundFileSource : public AudioSource {
public:
    SoundFileSource(const std::filesystem::path& path, DamagedInput damaged, const std::string& role)
        : name_(path == "-" ? "standard input" : path.string()), damaged_(damaged) {
        if (path == "-") {
            // SF_FALSE leaves the descriptor open when the handle is closed, since standard input
            // was not opened here.
            sound_ = sf_open_fd(STDIN_FILENO, SFM_READ, &info_, SF_FALSE);
        } else {
            std::error_code error;
            // Asked first so that a missing file gets its own message. With the error code the
            // query does not throw, and a path that cannot be examined counts as not found.
            if (!std::filesystem::exists(path, error)) throw ToolError(role + " not found: " + path.string());
            sound_ = sf_open(path.c_str(), SFM_READ, &info_);
        }
        if (sound_ == nullptr) {
            // Without a handle to ask, sf_strerror(nullptr) tells why the last open failed.
            throw ToolError("cannot read " + role + " " + name_ + ": " + oneLine(sf_strerror(nullptr)));
        }
        if (info_.channels <= 0 || info_.samplerate <= 0) {
            // A constructor that throws gets no destructor call, so the handle has to be closed
            // here.
            sf_close(sound_);
            throw ToolError(role + " " + name_ + " has no channels or no sample rate");
        }
        declared_ = DeclaredLengthAccordingToLog(sound_);
    }
    ~SoundFileSource() override { sf_close(sound_); }

    int channels() const override { return info_.channels; }
    int sampleRate() const override { return info_.samplerate; }
    // A pipe's length is unknown (the largest count): kept far enough from
    // overflowing that a tail can be added to it.
    std::int64_t frames() const override {
        return std::min<std::int64_t>(info_.frames, std::numeric_limits<std::int64_t>::max() / 4);
    }
    int format() const override { return info_.format; }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
        // A negative count is taken as 0, so position_ never moves back.
        const std::int64_t got = std::max<sf_count_t>(0, sf_readf_double(sound_, interleaved, frames));
        position_ += got;
        // A caller that stops exactly at the declared length never sees a short read, hence the
        // second condition: 1000 frames read in blocks of 500 are checked at the second block.
        // ended_ is set before the check, so a refusal is thrown once only.
        if (!ended_ && (got < frames || position_ >= info_.frames)) {
            ended_ = true;
            checkEnd();
        }
        return got;
    }
    std::string damage() const override { return damage_; }

private:
    // At the end of the audio: was it the end the file promised?
    void checkEnd() {
        // A decoder error outranks the cut found at opening, and that outranks a mere shortage of
        // frames. The shortage is not judged when the count is SF_COUNT_MAX, which stands for an
        // unknown length.
        std::string problem = declared_.cutShort;
        if (sf_error(sound_) != SF_ERR_NO_ERROR) {
            problem = oneLine(sf_strerror(sound_));
        } else if (problem.empty() && declared_.known && info_.frames != SF_COUNT_MAX && position_ < info_.frames) {
            problem = "its header promises " + std::to_string(info_.frames) + " frames";
        }
        if (problem.empty()) return;
        // Stored before the throw, so damage() has the answer under either policy.
        damage_ = name_ + " ends early, after " + std::to_string(position_) + " frames: " + problem;
        if (damaged_ == DamagedInput::Refuse) throw DamagedInputError(damage_);
    }

    std::string name_;
    DamagedInput damaged_;
    SF_INFO info_{};
    SNDFILE* sound_ = nullptr;
    DeclaredLength declared_;
    std::string damage_;
    std::int64_t position_ = 0;
    bool ended_ = false;
};

// Serves a vector of mono samples, so one sample is one frame and the vector's size is the length.
class MemorySource : public AudioSource {
public:
    MemorySource(std::vector<float> samples, int sampleRate) : samples_(std::move(samples)), sampleRate_(sampleRate) {}

    int channels() const override { return 1; }
    int sampleRate() const override { return sampleRate_; }
    std::int64_t frames() const override { return static_cast<std::int64_t>(samples_.size()); }
    int format() const override { return SF_FORMAT_WAV | SF_FORMAT_FLOAT; }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
        // Limited to what is left: with 100 samples remaining, a request for 512 answers 100 and
        // the next one 0.
        const std::int64_t count = std::min(frames, this->frames() - position_);
        std::copy_n(samples_.begin() + position_, count, interleaved);
        position_ += count;
        return count;
    }

private:
    std::vector<float> samples_;
    int sampleRate_;
    std::int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<AudioSource> openAudioFile(const std::filesystem::path& path, DamagedInput damaged,
                                           const std::string& role) {
    return std::make_unique<SoundFileSource>(path, damaged, role);
}

std::unique_ptr<AudioSource> memoryAudio(std::vector<float> samples, int sampleRate) {
    return std::make_unique<MemorySource>(std::move(samples), sampleRate);
}
