#include "AudioFiles.h"

#include "OutputFormat.h"
#include "RenderError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class SoundFileSource : public AudioSource {
public:
    explicit SoundFileSource(const std::filesystem::path& path) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) throw RenderError("input file not found: " + path.string());
        sound_ = sf_open(path.c_str(), SFM_READ, &info_);
        if (sound_ == nullptr) {
            throw RenderError("cannot read input file " + path.string() + ": " + oneLine(sf_strerror(nullptr)));
        }
        if (info_.channels <= 0 || info_.samplerate <= 0) {
            sf_close(sound_);
            throw RenderError("input file " + path.string() + " has no channels or no sample rate");
        }
    }
    ~SoundFileSource() override { sf_close(sound_); }

    int channels() const override { return info_.channels; }
    int sampleRate() const override { return info_.samplerate; }
    std::int64_t frames() const override { return info_.frames; }
    int format() const override { return info_.format; }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
        return sf_readf_double(sound_, interleaved, frames);
    }

private:
    // libsndfile's messages may run over several lines; ours take one.
    static std::string oneLine(std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    SF_INFO info_{};
    SNDFILE* sound_ = nullptr;
};

class MemorySource : public AudioSource {
public:
    MemorySource(std::vector<float> samples, int sampleRate) : samples_(std::move(samples)), sampleRate_(sampleRate) {}

    int channels() const override { return 1; }
    int sampleRate() const override { return sampleRate_; }
    std::int64_t frames() const override { return static_cast<std::int64_t>(samples_.size()); }
    int format() const override { return SF_FORMAT_WAV | SF_FORMAT_FLOAT; }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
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

std::unique_ptr<AudioSource> openAudioFile(const std::filesystem::path& path) {
    return std::make_unique<SoundFileSource>(path);
}

std::unique_ptr<AudioSource> memoryAudio(std::vector<float> samples, int sampleRate) {
    return std::make_unique<MemorySource>(std::move(samples), sampleRate);
}

AudioFileWriter::AudioFileWriter(OutputFile& file, int format, int channels, int sampleRate)
    : file_(file), channels_(channels), clips_(clipsAtFullScale(format)) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    sound_ = sf_open_fd(file_.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (sound_ == nullptr) throw RenderError("cannot write " + file_.path().string() + ": " + sf_strerror(nullptr));
    // Integer samples wrap around past full scale unless clipped.
    if (clips_) sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter() {
    if (sound_ != nullptr) sf_close(sound_);
}

void AudioFileWriter::write(const double* interleaved, std::int64_t frames) {
    const std::int64_t samples = frames * channels_;
    if (clips_) {
        clipped_ += std::count_if(interleaved, interleaved + samples, [](double s) { return !(std::abs(s) <= 1.0); });
    }
    if (sf_writef_double(sound_, interleaved, frames) != frames) {
        throw RenderError("cannot write " + file_.path().string() + ": " + sf_strerror(sound_));
    }
    written_ += samples;
}

void AudioFileWriter::commit() {
    const int closed = sf_close(sound_);
    sound_ = nullptr;
    if (closed != 0) throw RenderError("cannot write " + file_.path().string() + ": " + sf_error_number(closed));
    file_.commit();
}
