/*
 * Runs interleaved audio through partitioned impulse responses, in place. The constructor
 * transforms the responses once and points each channel at one of them. process() then trades
 * samples one for one, storing input in a channel's window while playing out the block computed
 * before. Whenever a partition fills, convolvePartition runs over the channels in ascending order,
 * because a channel may copy spectra or output that the previous one has just produced. newest_,
 * position_ and the scratch buffers sum_ and time_ are shared by all channels.
 */
#include "Convolver.h"

#include <algorithm>

namespace {

constexpr int kFftSize = 2 * Convolver::kPartition;
// A real transform of 8192 samples has 4097 distinct bins; the others are mirror images.
constexpr int kBins = kFftSize / 2 + 1;

}  // namespace

Convolver::Convolver(const std::vector<std::vector<float>>& responses, int channels)
    : forward_(kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr)),
      inverse_(kiss_fftr_alloc(kFftSize, 1, nullptr, nullptr)),
      sum_(kBins),
      time_(kFftSize) {
    // Each response is transformed once: partition by partition, zero-padded
    // to the transform size.
    std::size_t partitions = 1;
    for (const std::vector<float>& response : responses) {
        auto spectra = std::make_unique<std::vector<Spectrum>>();
        // A response of 10000 samples gives three partitions, of 4096, 4096 and 1808 samples.
        for (std::size_t start = 0; start < response.size(); start += kPartition) {
            std::fill(time_.begin(), time_.end(), 0.0f);
            const std::size_t count = std::min<std::size_t>(kPartition, response.size() - start);
            std::copy_n(response.begin() + static_cast<std::ptrdiff_t>(start), count, time_.begin());
            spectra->emplace_back(kBins);
            kiss_fftr(forward_, time_.data(), spectra->back().data());
        }
        partitions = std::max(partitions, spectra->size());
        // Held by pointer, so the addresses the channels keep stay valid while this list grows.
        responses_.push_back(std::move(spectra));
    }
    for (int c = 0; c < channels; ++c) {
        // With two responses, channels 0, 1, 2 and 3 take 0, 1, 1 and 1. An empty list would make
        // size() - 1 wrap around, so at least one response is required.
        const std::size_t used = std::min(static_cast<std::size_t>(c), responses_.size() - 1);
        // Every history gets the longest response's depth, which lets the single newest_ index
        // serve all channels.
        channels_.push_back(Channel{responses_[used].get(), std::vector<float>(kFftSize, 0.0f),
                                    std::vector<Spectrum>(partitions, Spectrum(kBins, kiss_fft_cpx{0, 0})),
                                    std::vector<float>(kPartition, 0.0f)});
    }
}

Convolver::~Convolver() {
    kiss_fftr_free(forward_);
    kiss_fftr_free(inverse_);
}

void Convolver::process(double* interleaved, int frames) {
    const std::size_t count = channels_.size();
    for (int done = 0; done < frames;) {
        // Up to the end of the partition being gathered, channel by channel.
        const int span = std::min(frames - done, kPartition - position_);
        for (std::size_t c = 0; c < count; ++c) {
            Channel& channel = channels_[c];
            double* sample = interleaved + static_cast<std::size_t>(done) * count + c;
            float* in = channel.window.data() + kPartition + position_;
            const float* out = channel.output.data() + position_;
            for (int i = 0; i < span; ++i, sample += count) {
                // The input is saved first, since the output overwrites the same slot.
                in[i] = static_cast<float>(*sample);
                *sample = out[i];
            }
        }
        done += span;
        position_ += span;
        if (position_ < kPartition) continue;
        position_ = 0;
        newest_ = (newest_ + 1) % channels_.front().history.size();
        // Compared before any window moves on.
        for (std::size_t c = 1; c < count; ++c) {
            Channel& channel = channels_[c];
            const Channel& previous = channels_[c - 1];
            // Both halves of the window must match, as the spectrum covers both.
            channel.repeatsPrevious = previous.response == channel.response &&
                                      std::equal(channel.window.begin(), channel.window.end(), previous.window.begin());
        }
        for (std::size_t c = 0; c < count; ++c) convolvePartition(channels_[c], c > 0 ? &channels_[c - 1] : nullptr);
    }
}

// Overlap-save: the transform of the last two partitions of input, times
// each partition of the response against the input as many partitions ago,
// gives in its second half the next partition of output.
void Convolver::convolvePartition(Channel& channel, const Channel* previous) {
    const std::size_t depth = channel.history.size();
    const bool repeats = previous != nullptr && channel.repeatsPrevious;
    channel.sameAsPrevious = repeats ? channel.sameAsPrevious + 1 : 0;
    if (repeats) {
        channel.history[newest_] = previous->history[newest_];
    } else {
        kiss_fftr(forward_, channel.window.data(), channel.history[newest_].data());
    }
    // Only after the transform may the newer half move down to become the older one.
    std::copy(channel.window.begin() + kPartition, channel.window.end(), channel.window.begin());
    // With a depth of 3, three repeats in a row have replaced all three history slots with copies.
    if (channel.sameAsPrevious >= depth) {
        // Every input spectrum the sum reaches is the previous channel's.
        channel.output = previous->output;
        return;
    }

    std::fill(sum_.begin(), sum_.end(), kiss_fft_cpx{0, 0});
    const std::vector<Spectrum>& response = *channel.response;
    for (std::size_t part = 0; part < response.size(); ++part) {
        // Adding depth first keeps the unsigned index from wrapping: newest 0, part 1 and depth 3
        // give slot 2.
        const Spectrum& x = channel.history[(newest_ + depth - part) % depth];
        const Spectrum& h = response[part];
        for (int bin = 0; bin < kBins; ++bin) {
            sum_[bin].r += x[bin].r * h[bin].r - x[bin].i * h[bin].i;
            sum_[bin].i += x[bin].r * h[bin].i + x[bin].i * h[bin].r;
        }
    }
    kiss_fftri(inverse_, sum_.data(), time_.data());
    constexpr float scale = 1.0f / kFftSize;  // kissfft's inverse is unscaled
    // The first half is skipped because circular wrap-around spoils it.
    for (int i = 0; i < kPartition; ++i)
        channel.output[static_cast<std::size_t>(i)] = time_[static_cast<std::size_t>(kPartition + i)] * scale;
}
