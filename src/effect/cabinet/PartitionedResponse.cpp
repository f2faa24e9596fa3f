/*
 * Cuts an impulse response into a directly convolved head and levels of partition spectra, all in
 * the constructor. The loop walks the taps once, front to back: each level starts where the last
 * ended, and its size follows from the response's length and the next partition. A response of at
 * most 64 taps, empty included, gets no levels.
 */
#include "effect/cabinet/PartitionedResponse.h"

#include "effect/cabinet/RealTransform.h"

#include <algorithm>

PartitionedResponse::PartitionedResponse(const std::vector<float>& response) : length_(response.size()) {
    head_.assign(response.begin(),
                 response.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(length_, kHeadLength)));

    int partition = kHeadLength;
    std::size_t start = kHeadLength;
    while (start < length_) {
        const int next = std::min(partition * 4, kLargestPartition);
        // Long enough to reach the next level's start (S >= P there), unless
        // this is the largest size, which takes the rest of the response.
        const std::size_t rest = (length_ - start + partition - 1) / static_cast<std::size_t>(partition);
        // With 64 taps from start 64 and 256 next, (256 - 64 + 63) / 64 = 3 partitions, ending at
        // 256, just where the 256 level may start.
        const std::size_t needed =
            next > partition ? (static_cast<std::size_t>(next) - start + partition - 1) / partition : rest;
        Level level;
        level.partition = partition;
        level.start = static_cast<int>(start);
        level.count = static_cast<int>(std::min(rest, std::max<std::size_t>(needed, 1)));

        const std::size_t bins = static_cast<std::size_t>(partition) + 1;
        level.spectra.resize(bins * static_cast<std::size_t>(level.count));
        const RealTransform transform(2 * partition, false);
        std::vector<float> padded(2 * static_cast<std::size_t>(partition));
        for (int k = 0; k < level.count; ++k) {
            std::fill(padded.begin(), padded.end(), 0.0f);
            const std::size_t first = start + static_cast<std::size_t>(k) * partition;
            // The last partition may be short: for 1000 taps, the one from 768 copies 232 and
            // leaves the rest zero.
            const std::size_t taps = std::min<std::size_t>(partition, length_ - first);
            std::copy_n(response.begin() + static_cast<std::ptrdiff_t>(first), taps, padded.begin());
            transform.forward(padded.data(), level.spectra.data() + bins * static_cast<std::size_t>(k));
        }
        start += static_cast<std::size_t>(level.count) * partition;
        levels_.push_back(std::move(level));
        partition = next;
    }
}
