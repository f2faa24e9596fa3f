#include "AudioFiles.h"

#include "RenderError.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

class SoundFileSource : public AudioSource {
public:
    explicit SoundFileSource(const std::filesystem::path& path) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) throw RenderError("input file not found: " + path.string());
        sound_ = sf_open(path.c_str(), SFM_READ, &info_);
        if (sound_ == nullptr) {
            throw RenderError("cannot read input file " + path.string() + ": " + sf_strerror(nullptr));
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

int majorFormatOfExtension(const std::filesystem::path& path) {
    static const std::map<std::string, int> formats = {
        {".wav", SF_FORMAT_WAV},   {".w64", SF_FORMAT_W64}, {".flac", SF_FORMAT_FLAC}, {".aif", SF_FORMAT_AIFF},
        {".aiff", SF_FORMAT_AIFF}, {".caf", SF_FORMAT_CAF}, {".au", SF_FORMAT_AU},
    };
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = formats.find(extension);
    return found == formats.end() ? 0 : found->second;
}

bool isIntegerSubtype(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32: return true;
        default: return false;
    }
}

}  // namespace

std::unique_ptr<AudioSource> openAudioFile(const std::filesystem::path& path) {
    return std::make_unique<SoundFileSource>(path);
}

std::unique_ptr<AudioSource> memoryAudio(std::vector<float> samples, int sampleRate) {
    return std::make_unique<MemorySource>(std::move(samples), sampleRate);
}

int outputFormatFor(int inputFormat, const std::filesystem::path& output, SampleType type) {
    const int named = majorFormatOfExtension(output);
    const int major = named != 0 ? named : (inputFormat & SF_FORMAT_TYPEMASK);
    int subtype = inputFormat & SF_FORMAT_SUBMASK;
    if (type == SampleType::Float) subtype = SF_FORMAT_FLOAT;
    if (type == SampleType::Pcm24) subtype = SF_FORMAT_PCM_24;
    if (type == SampleType::Pcm16) subtype = SF_FORMAT_PCM_16;
    // Keep the input's byte order only when the container stays the same.
    const int endian = major == (inputFormat & SF_FORMAT_TYPEMASK) ? (inputFormat & SF_FORMAT_ENDMASK) : 0;
    SF_INFO probe{};
    probe.format = major | subtype | endian;
    probe.channels = 1;
    probe.samplerate = 48000;
    if (sf_format_check(&probe) == 0) {
        throw RenderError("the format of " + output.string() +
                          " cannot hold the input's sample type; choose one with --format float, 24 or 16");
    }
    return probe.format;
}

AudioFileWriter::AudioFileWriter(const std::filesystem::path& path, int format, int channels, int sampleRate)
    : path_(path), file_(path) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    sound_ = sf_open_fd(file_.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (sound_ == nullptr) throw RenderError("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    // Integer samples wrap around past full scale unless clipped.
    if (isIntegerSubtype(format)) sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter() {
    if (sound_ != nullptr) sf_close(sound_);
}

void AudioFileWriter::write(const float* interleaved, std::int64_t frames) {
    check(sf_writef_float(sound_, interleaved, frames), frames);
}

void AudioFileWriter::write(const double* interleaved, std::int64_t frames) {
    check(sf_writef_double(sound_, interleaved, frames), frames);
}

void AudioFileWriter::commit() {
    const int closed = sf_close(sound_);
    sound_ = nullptr;
    if (closed != 0) throw RenderError("cannot write " + path_.string() + ": " + sf_error_number(closed));
    file_.commit();
}

void AudioFileWriter::check(sf_count_t written, std::int64_t frames) {
    if (written != frames) throw RenderError("cannot write " + path_.string() + ": " + sf_strerror(sound_));
}
