/*
 * Convolves interleaved audio in place, with one convolver per channel but as few convolutions as
 * the input allows. The constructor groups neighbouring channels on the same response under a
 * leader. process() splits the block into planar buffers, detaches channels whose samples differ
 * from their leader's, then convolves the leaders and copies their output to the followers.
 * Convolver state carries over between calls, so blocks must arrive in order.
 */
#include "RenderCabinet.h"

#include <algorithm>

RenderCabinet::RenderCabinet(const std::vector<std::vector<float>>& responses, int channels) {
    std::vector<std::shared_ptr<const PartitionedResponse>> partitioned;
    for (const std::vector<float>& response : responses)
        partitioned.push_back(std::make_shared<const PartitionedResponse>(response));
    for (int c = 0; c < channels; ++c) {
        // Needs at least one response. With 2 responses and 4 channels, the responses used are 0,
        // 1, 1, 1 and the leaders 0, 1, 1, 1. A leader always leads itself, so following one step
        // is enough.
        const std::size_t used = std::min(static_cast<std::size_t>(c), partitioned.size() - 1);
        const bool sameResponse = c > 0 && &convolvers_.back()->response() == partitioned[used].get();
        leaders_.push_back(sameResponse ? leaders_.back() : static_cast<std::size_t>(c));
        convolvers_.push_back(std::make_unique<PartitionedConvolver>(partitioned[used]));
    }
    planar_.resize(convolvers_.size());
}

void RenderCabinet::process(double* interleaved, int frames) {
    const std::size_t count = convolvers_.size();
    for (std::size_t c = 0; c < count; ++c) {
        planar_[c].resize(static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < planar_[c].size(); ++i) planar_[c][i] = interleaved[i * count + c];
    }
    // A channel parting from its leader takes the leader's past first, before
    // the leader moves on with this block.
    for (std::size_t c = 0; c < count; ++c) {
        // Parting is final: a channel that once differed has its own history and is not joined
        // again, even if later blocks match.
        if (leaders_[c] != c && planar_[c] != planar_[leaders_[c]]) {
            convolvers_[c]->CopyStateFrom(*convolvers_[leaders_[c]]);
            leaders_[c] = c;
        }
    }
    for (std::size_t c = 0; c < count; ++c) {
        if (leaders_[c] == c) {
            convolvers_[c]->Process(planar_[c].data(), frames);
        } else {
            // A leader has a lower index than its followers, so its buffer already holds this
            // block's output when it is copied.
            planar_[c] = planar_[leaders_[c]];
        }
        for (std::size_t i = 0; i < planar_[c].size(); ++i) interleaved[i * count + c] = planar_[c][i];
    }
}
