// Convolution with a PartitionedResponse without delay: each output sample is
// the response's convolution with the input up to and including that sample,
// whatever the lengths of the blocks it comes in (one frame to any number),
// and the same to the bit for any way of cutting the stream into blocks.
//
// The head runs directly on every sample; each level gathers its input into
// blocks of its partition and, when one completes, convolves it with the
// level's partitions (overlap-save, a frequency-domain delay line) and adds
// the result into an output line ahead of the present. A level's transform
// runs at the end of the block that completes its partition, so a block
// that completes a large one costs more than the others (bounded by
// PartitionedResponse::kLargestPartition).
//
// Built (allocating) on any thread; Process and Clear allocate nothing and
// take no lock. One thread at a time per convolver.
#pragma once

#include "effect/cabinet/PartitionedResponse.h"
#include "effect/cabinet/RealTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

class PartitionedConvolver {
public:
    explicit PartitionedConvolver(std::shared_ptr<const PartitionedResponse> response);

    // frames of samples in place, each replaced by its output.
    void Process(double* samples, int frames);
    // Silence in the past: the next sample starts afresh.
    void Clear();
    // Takes the other's past (one built on the same response), so that both
    // go on alike from here. Allocates nothing.
    void CopyStateFrom(const PartitionedConvolver& other);

    const PartitionedResponse& response() const { return *response_; }

private:
    struct LevelState {
        RealTransform forward;
        RealTransform inverse;
        std::vector<kiss_fft_cpx> history;  // input spectra, a ring of count
        int newest = 0;
    };

    void RunLevel(const PartitionedResponse::Level& level, LevelState& state);

    std::shared_ptr<const PartitionedResponse> response_;
    int headLength_;
    // The input, twice over (sample i at i and i + inputSize_), so that any
    // stretch of the latest inputSize_ samples reads contiguously.
    std::vector<float> input_;
    std::size_t inputSize_;
    // Output already computed for the samples ahead, a ring indexed by time.
    std::vector<float> ahead_;
    std::size_t aheadSize_;
    std::uint64_t time_ = 0;  // samples processed since the start
    int smallestPartition_;   // 0: the head alone
    std::vector<LevelState> levels_;
    std::vector<float> window_;           // one level's input for a transform, and its output
    std::vector<kiss_fft_cpx> products_;  // the sum of a level's spectral products
};
