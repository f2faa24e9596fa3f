// grombler-render's cabinet (--ir): the effect's PartitionedConvolver on each
// channel of the interleaved output, so that a render sounds as the live
// cabinet plays, without delay, to the bit. Channels that share a response
// and carry the same samples (a mono preamp's outputs) share one convolution.
#pragma once

#include "effect/cabinet/PartitionedConvolver.h"

#include <memory>
#include <vector>

class RenderCabinet {
public:
    // Channel c is convolved with responses[c], the last response serving
    // every channel beyond (a mono response serves them all). None may be
    // empty.
    RenderCabinet(const std::vector<std::vector<float>>& responses, int channels);

    // Interleaved frames in place, each sample replaced by its output.
    void process(double* interleaved, int frames);

private:
    std::vector<std::unique_ptr<PartitionedConvolver>> convolvers_;
    // The channel whose convolution serves this one (itself, or an earlier
    // one on the same response that has had the same input so far).
    std::vector<std::size_t> leaders_;
    std::vector<std::vector<double>> planar_;
};
