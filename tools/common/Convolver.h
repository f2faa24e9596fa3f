// SPDX-License-Identifier: GPL-3.0-or-later
// Convolution of a multichannel stream with impulse responses, by uniformly
// partitioned FFT convolution (overlap-save with a frequency-domain delay
// line) on kissfft's real transforms. The cost per sample grows with the
// response's length divided by the partition size, not with its length.
// Samples come out one partition after they go in, except for a caller whose
// blocks are exactly one partition long (a live audio callback choosing the
// partition to match its buffer), which gets each block's output in the same
// block and so no delay at all. A channel that carries
// the same samples as the one before it, into the same response (a mono
// preamp's two outputs), reuses that channel's work instead of repeating it.
#pragma once

#include <kiss_fftr.h>

#include <memory>
#include <vector>

class Convolver {
public:
    // Long enough that a file render spends little on the transforms.
    static constexpr int kDefaultPartition = 4096;

    // Channel c is convolved with responses[c], the last response serving
    // every channel beyond (a mono response serves them all). None may be
    // empty; the partition is at least one frame.
    Convolver(const std::vector<std::vector<float>>& responses, int channels, int partition = kDefaultPartition);
    ~Convolver();
    Convolver(const Convolver&) = delete;
    Convolver& operator=(const Convolver&) = delete;

    int channels() const { return static_cast<int>(channels_.size()); }
    int partition() const { return partition_; }
    // The delay of process(): one partition.
    int latency() const { return partition_; }
    // Interleaved frames in place: each sample is replaced by the output
    // latency() frames behind it.
    void process(double* interleaved, int frames);
    // Exactly one partition of interleaved frames in place, each sample
    // replaced by its own output, without delay. Allocates nothing. Not to be
    // mixed with process(), whose partly gathered partition it would overrun.
    void processPartition(double* interleaved);

private:
    using Spectrum = std::vector<kiss_fft_cpx>;
    struct Channel {
        const std::vector<Spectrum>* response;  // one spectrum per partition
        std::vector<float> window;              // the last two partitions of input
        std::vector<Spectrum> history;          // input spectra, newest at `newest`
        std::vector<float> output;              // the partition being played out
        bool repeatsPrevious = false;           // this partition's input equals the previous channel's
        std::size_t sameAsPrevious = 0;         // partitions in a row that did
    };

    // Takes frames [done, done + span) of the block into the partition being gathered.
    void gather(const double* interleaved, int done, int span);
    // The gathered partition is complete: its output replaces the output played out.
    void completePartition();
    void convolvePartition(Channel& channel, const Channel* previous);

    int partition_;
    int fftSize_;
    int bins_;
    kiss_fftr_cfg forward_ = nullptr;
    kiss_fftr_cfg inverse_ = nullptr;
    std::vector<std::unique_ptr<std::vector<Spectrum>>> responses_;
    std::vector<Channel> channels_;
    std::size_t newest_ = 0;
    int position_ = 0;  // frames of the current partition gathered
    Spectrum sum_;
    std::vector<float> time_;
};
