// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioFiles.h"

#include "OutputFormat.h"
#include "RenderError.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <string>

// Opens the sound by one of two routes: libsndfile writes straight to the descriptor when it can
// seek there or the container is neither WAV nor FLAC, and through forwardOnly_ otherwise. A
// failed lseek is what tells a pipe from a redirected file.
AudioFileWriter::AudioFileWriter(OutputFile& file, int format, int channels, int sampleRate)
    : file_(file), channels_(channels), countsBeyondFullScale_(clipsAtFullScale(format) || isLossy(format)) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    const int major = format & SF_FORMAT_TYPEMASK;
    // Standard output may be a regular file, which libsndfile seeks in as usual.
    const bool pipe = file_.streams() && lseek(file_.descriptor(), 0, SEEK_CUR) < 0;
    if (pipe && (major == SF_FORMAT_WAV || major == SF_FORMAT_FLAC)) {
        if (major == SF_FORMAT_WAV) {
            // The header goes out first by hand, so libsndfile is then given only the sample
            // format to write after it.
            const std::vector<std::uint8_t> header = streamedWavHeader(format, channels, sampleRate);
            writeAll(file_.descriptor(), header.data(), header.size(), file_.path());
            info.format = streamedWavSamples(format);
        }
        forwardOnly_ = std::make_unique<ForwardOnlyOutput>(file_.descriptor(), file_.path());
        sound_ = forwardOnly_->open(info);
    } else {
        // SF_FALSE leaves the descriptor open after sf_close, as file_ still needs it for its
        // commit.
        sound_ = sf_open_fd(file_.descriptor(), SFM_WRITE, &info, SF_FALSE);
    }
    if (sound_ == nullptr) throw RenderError("cannot write " + file_.path().string() + ": " + sf_strerror(nullptr));
    // Integer samples wrap around past full scale unless clipped.
    if (clipsAtFullScale(format)) sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter() {
    // Runs before forwardOnly_ is destroyed, so closing can still write through it.
    if (sound_ != nullptr) sf_close(sound_);
}

void AudioFileWriter::write(const double* interleaved, std::int64_t frames) {
    const std::int64_t samples = frames * channels_;
    if (countsBeyondFullScale_) {
        // The negated test also counts NaN, for which every comparison is false.
        beyondFullScale_ +=
            std::count_if(interleaved, interleaved + samples, [](double s) { return !(std::abs(s) <= 1.0); });
    }
    if (sf_writef_double(sound_, interleaved, frames) != frames) {
        throw RenderError("cannot write " + file_.path().string() + ": " + sf_strerror(sound_));
    }
    written_ += samples;
}

void AudioFileWriter::commit() {
    const int closed = sf_close(sound_);
    // Cleared before the throw below, so the destructor never closes the sound twice.
    sound_ = nullptr;
    if (closed != 0) throw RenderError("cannot write " + file_.path().string() + ": " + sf_error_number(closed));
    // Comes last, because closing may still write data or complete the header.
    file_.commit();
}
