// Convolution of a multichannel stream with impulse responses, by uniformly
// partitioned FFT convolution (overlap-save with a frequency-domain delay
// line) on kissfft's real transforms. The cost per sample grows with the
// response's length divided by the partition size, not with its length.
// Samples come out kLatency frames after they go in. A channel that carries
// the same samples as the one before it, into the same response (a mono
// preamp's two outputs), reuses that channel's work instead of repeating it.
#pragma once

#include <kiss_fftr.h>

#include <memory>
#include <vector>

class Convolver {
public:
    static constexpr int kPartition = 4096;
    static constexpr int kLatency = kPartition;

    // Channel c is convolved with responses[c], the last response serving
    // every channel beyond (a mono response serves them all). None may be
    // empty.
    Convolver(const std::vector<std::vector<float>>& responses, int channels);
    ~Convolver();
    Convolver(const Convolver&) = delete;
    Convolver& operator=(const Convolver&) = delete;

    int channels() const { return static_cast<int>(channels_.size()); }
    // Interleaved frames in place: each sample is replaced by the output
    // kLatency frames behind it.
    void process(double* interleaved, int frames);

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

    void convolvePartition(Channel& channel, const Channel* previous);

    kiss_fftr_cfg forward_ = nullptr;
    kiss_fftr_cfg inverse_ = nullptr;
    std::vector<std::unique_ptr<std::vector<Spectrum>>> responses_;
    std::vector<Channel> channels_;
    std::size_t newest_ = 0;
    int position_ = 0;  // frames of the current partition gathered
    Spectrum sum_;
    std::vector<float> time_;
};
