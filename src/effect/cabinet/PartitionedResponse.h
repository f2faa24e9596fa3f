// An impulse response cut up for PartitionedConvolver: a head of the first
// taps, convolved directly sample by sample, and then levels of partitions
// that grow fourfold, each level's partitions held as spectra (kissfft's real
// transform, zero-padded to twice the partition). Built once on a control
// thread; read-only afterwards, so several convolvers (the two channels of a
// mono response) may share one.
//
// Why this layout adds no delay: a partition of P taps that starts S taps
// into the response is convolved block-wise, its output for an input block
// known only once the block is complete, P samples late; those samples are
// due S samples after the block's start, so nothing is late as long as
// S >= P. The head covers the first taps directly; each level starts where
// the one before ends, and the one before is made just long enough that the
// next level's partition fits before its start.
#pragma once

#include <kiss_fft.h>

#include <cstddef>
#include <vector>

class PartitionedResponse {
public:
    // The direct head's length, and the first level's partition.
    static constexpr int kHeadLength = 64;
    // The largest partition: the one transform that runs at the end of one
    // audio block stays this small however long the response is.
    static constexpr int kLargestPartition = 4096;

    struct Level {
        int partition = 0;  // P
        int start = 0;      // S, the first tap it covers
        int count = 0;      // partitions at this level
        // count spectra of partition + 1 bins each, partition k first.
        std::vector<kiss_fft_cpx> spectra;
    };

    // Any length, 0 included (silence).
    explicit PartitionedResponse(const std::vector<float>& response);

    std::size_t length() const { return length_; }
    // The first taps (up to kHeadLength), convolved directly.
    const std::vector<float>& head() const { return head_; }
    const std::vector<Level>& levels() const { return levels_; }
    int largestPartition() const { return levels_.empty() ? 0 : levels_.back().partition; }
    // How far ahead of the present a level adds its output: the latest start.
    int reach() const { return levels_.empty() ? 0 : levels_.back().start; }

private:
    std::size_t length_;
    std::vector<float> head_;
    std::vector<Level> levels_;
};
