// SPDX-License-Identifier: GPL-3.0-or-later
#include "Convolver.h"

#include <algorithm>

// Needs at least one response, and at least one channel before anything is processed. Twice the
// partition is always even, as kissfft's real transforms require, and gives partition + 1 bins:
// 4096 frames make a transform of 8192 with 4097 bins.
Convolver::Convolver(const std::vector<std::vector<float>>& responses, int channels, int partition)
    : partition_(std::max(1, partition)),
      fftSize_(2 * partition_),
      bins_(fftSize_ / 2 + 1),
      forward_(kiss_fftr_alloc(fftSize_, 0, nullptr, nullptr)),
      inverse_(kiss_fftr_alloc(fftSize_, 1, nullptr, nullptr)),
      sum_(static_cast<std::size_t>(bins_)),
      time_(static_cast<std::size_t>(fftSize_)) {
    const auto length = static_cast<std::size_t>(partition_);
    const auto bins = static_cast<std::size_t>(bins_);
    // Each response is transformed once: partition by partition, zero-padded
    // to the transform size.
    std::size_t partitions = 1;
    for (const std::vector<float>& response : responses) {
        auto spectra = std::make_unique<std::vector<Spectrum>>();
        // A response of 10000 samples at a partition of 4096 becomes three spectra, the last from
        // 1808 samples and zeros.
        for (std::size_t start = 0; start < response.size(); start += length) {
            std::fill(time_.begin(), time_.end(), 0.0f);
            const std::size_t count = std::min(length, response.size() - start);
            std::copy_n(response.begin() + static_cast<std::ptrdiff_t>(start), count, time_.begin());
            spectra->emplace_back(bins);
            kiss_fftr(forward_, time_.data(), spectra->back().data());
        }
        // The longest response sets the history's depth for every channel, so that the single
        // index newest_ fits them all.
        partitions = std::max(partitions, spectra->size());
        responses_.push_back(std::move(spectra));
    }
    for (int c = 0; c < channels; ++c) {
        const std::size_t used = std::min(static_cast<std::size_t>(c), responses_.size() - 1);
        // The pointer stays valid because each response lives in its own allocation owned by
        // responses_. Channels sharing a response hold the same pointer, which completePartition()
        // relies on to spot repeats.
        channels_.push_back(Channel{responses_[used].get(), std::vector<float>(2 * length, 0.0f),
                                    std::vector<Spectrum>(partitions, Spectrum(bins, kiss_fft_cpx{0, 0})),
                                    std::vector<float>(length, 0.0f)});
    }
}

Convolver::~Convolver() {
    kiss_fftr_free(forward_);
    kiss_fftr_free(inverse_);
}

// Fills the second half of each window, the first half being the partition before. position_ moves
// once, after all channels, and the caller must keep it from passing partition_.
void Convolver::gather(const double* interleaved, int done, int span) {
    const std::size_t count = channels_.size();
    for (std::size_t c = 0; c < count; ++c) {
        const double* sample = interleaved + static_cast<std::size_t>(done) * count + c;
        float* in = channels_[c].window.data() + partition_ + position_;
        for (int i = 0; i < span; ++i, sample += count) in[i] = static_cast<float>(*sample);
    }
    position_ += span;
}

void Convolver::process(double* interleaved, int frames) {
    const std::size_t count = channels_.size();
    for (int done = 0; done < frames;) {
        // Up to the end of the partition being gathered: the output played
        // out is read before the input takes its place.
        const int span = std::min(frames - done, partition_ - position_);
        // Saved because gather() moves position_, while the output is played from where this span
        // began.
        const int from = position_;
        const std::size_t first = static_cast<std::size_t>(done) * count;
        // The input must be taken first: the loop below writes the output over the same samples.
        gather(interleaved, done, span);
        for (std::size_t c = 0; c < count; ++c) {
            double* sample = interleaved + first + c;
            const float* out = channels_[c].output.data() + from;
            for (int i = 0; i < span; ++i, sample += count) *sample = out[i];
        }
        done += span;
        // Only now has the old output been played to its end and may be replaced. With a partition
        // of 4 and 6 frames, the spans are 4 and 2, and the fifth frame gets the output for the
        // first.
        if (position_ == partition_) completePartition();
    }
}

void Convolver::processPartition(double* interleaved) {
    const std::size_t count = channels_.size();
    gather(interleaved, 0, partition_);
    // Convolved before the copy out, the reverse of process(), which is what removes the delay.
    completePartition();
    for (std::size_t c = 0; c < count; ++c) {
        double* sample = interleaved + c;
        const float* out = channels_[c].output.data();
        for (int i = 0; i < partition_; ++i, sample += count) *sample = out[i];
    }
}

void Convolver::completePartition() {
    const std::size_t count = channels_.size();
    position_ = 0;
    // Steps round the ring onto the oldest spectrum, which is overwritten next.
    newest_ = (newest_ + 1) % channels_.front().history.size();
    // Compared before any window moves on.
    for (std::size_t c = 1; c < count; ++c) {
        Channel& channel = channels_[c];
        const Channel& previous = channels_[c - 1];
        // The whole window is compared, both partitions, because the spectrum to be reused depends
        // on both.
        channel.repeatsPrevious = previous.response == channel.response &&
                                  std::equal(channel.window.begin(), channel.window.end(), previous.window.begin());
    }
    // Channels go in order, since each may copy the spectrum or output its predecessor has just
    // produced.
    for (std::size_t c = 0; c < count; ++c) convolvePartition(channels_[c], c > 0 ? &channels_[c - 1] : nullptr);
}

// Overlap-save: the transform of the last two partitions of input, times
// each partition of the response against the input as many partitions ago,
// gives in its second half the next partition of output.
void Convolver::convolvePartition(Channel& channel, const Channel* previous) {
    const std::size_t depth = channel.history.size();
    const bool repeats = previous != nullptr && channel.repeatsPrevious;
    // A single differing partition starts the count again, as its spectrum stays in the history
    // for depth partitions.
    channel.sameAsPrevious = repeats ? channel.sameAsPrevious + 1 : 0;
    if (repeats) {
        channel.history[newest_] = previous->history[newest_];
    } else {
        kiss_fftr(forward_, channel.window.data(), channel.history[newest_].data());
    }
    // The newer half becomes the older one for the next round, so this must follow the transform.
    std::copy(channel.window.begin() + partition_, channel.window.end(), channel.window.begin());
    // At a depth of 3, the third repeat in a row is the first that can copy the output; until then
    // only the forward transform is saved.
    if (channel.sameAsPrevious >= depth) {
        // Every input spectrum the sum reaches is the previous channel's.
        channel.output = previous->output;
        return;
    }

    std::fill(sum_.begin(), sum_.end(), kiss_fft_cpx{0, 0});
    const std::vector<Spectrum>& response = *channel.response;
    for (std::size_t part = 0; part < response.size(); ++part) {
        // Adding depth keeps the unsigned index from wrapping below zero: newest_ 0, depth 3 and
        // part 1 give slot 2.
        const Spectrum& x = channel.history[(newest_ + depth - part) % depth];
        const Spectrum& h = response[part];
        for (int bin = 0; bin < bins_; ++bin) {
            sum_[bin].r += x[bin].r * h[bin].r - x[bin].i * h[bin].i;
            sum_[bin].i += x[bin].r * h[bin].i + x[bin].i * h[bin].r;
        }
    }
    kiss_fftri(inverse_, sum_.data(), time_.data());
    const float scale = 1.0f / static_cast<float>(fftSize_);  // kissfft's inverse is unscaled
    // The first half of time_ is dropped, as it holds the wrap-around of the circular convolution.
    for (int i = 0; i < partition_; ++i)
        channel.output[static_cast<std::size_t>(i)] = time_[static_cast<std::size_t>(partition_ + i)] * scale;
}
