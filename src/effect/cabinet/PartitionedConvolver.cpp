#include "effect/cabinet/PartitionedConvolver.h"

#include <algorithm>
#include <bit>

namespace {

std::size_t PowerOfTwoAtLeast(std::size_t value) { return std::bit_ceil(std::max<std::size_t>(value, 1)); }

}  // namespace

PartitionedConvolver::PartitionedConvolver(std::shared_ptr<const PartitionedResponse> response)
    : response_(std::move(response)),
      headLength_(static_cast<int>(response_->head().size())),
      // Room for two of the largest partitions, and for a head's span with
      // the head's length of past before it.
      inputSize_(PowerOfTwoAtLeast(
          std::max<std::size_t>(2 * response_->largestPartition(), 2 * PartitionedResponse::kHeadLength))),
      aheadSize_(PowerOfTwoAtLeast(static_cast<std::size_t>(response_->reach()) + response_->largestPartition())),
      smallestPartition_(response_->levels().empty() ? 0 : response_->levels().front().partition) {
    input_.assign(2 * inputSize_, 0.0f);
    ahead_.assign(aheadSize_, 0.0f);
    const int largest = response_->largestPartition();
    window_.assign(2 * static_cast<std::size_t>(largest), 0.0f);
    products_.assign(static_cast<std::size_t>(largest) + 1, kiss_fft_cpx{0, 0});
    for (const PartitionedResponse::Level& level : response_->levels()) {
        levels_.push_back(LevelState{RealTransform(2 * level.partition, false),
                                     RealTransform(2 * level.partition, true),
                                     std::vector<kiss_fft_cpx>(level.spectra.size(), kiss_fft_cpx{0, 0}), 0});
    }
}

void PartitionedConvolver::Clear() {
    std::fill(input_.begin(), input_.end(), 0.0f);
    std::fill(ahead_.begin(), ahead_.end(), 0.0f);
    for (LevelState& level : levels_) {
        std::fill(level.history.begin(), level.history.end(), kiss_fft_cpx{0, 0});
        level.newest = 0;
    }
    time_ = 0;
}

void PartitionedConvolver::CopyStateFrom(const PartitionedConvolver& other) {
    std::copy(other.input_.begin(), other.input_.end(), input_.begin());
    std::copy(other.ahead_.begin(), other.ahead_.end(), ahead_.begin());
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        std::copy(other.levels_[l].history.begin(), other.levels_[l].history.end(), levels_[l].history.begin());
        levels_[l].newest = other.levels_[l].newest;
    }
    time_ = other.time_;
}

void PartitionedConvolver::Process(double* samples, int frames) {
    const float* head = response_->head().data();
    const std::size_t inputMask = inputSize_ - 1;
    const std::size_t aheadMask = aheadSize_ - 1;
    for (int done = 0; done < frames;) {
        // At most one head's length, and up to the end of the smallest
        // level's block, where levels may run.
        int span = std::min(frames - done, PartitionedResponse::kHeadLength);
        if (smallestPartition_ > 0) {
            const int intoBlock = static_cast<int>(time_ % static_cast<std::uint64_t>(smallestPartition_));
            span = std::min(span, smallestPartition_ - intoBlock);
        }
        for (int i = 0; i < span; ++i) {
            const std::size_t at = static_cast<std::size_t>(time_ + static_cast<std::uint64_t>(i)) & inputMask;
            input_[at] = input_[at + inputSize_] = static_cast<float>(samples[done + i]);
        }
        // The head tap by tap over the span: window[j] is the input
        // headLength_ - 1 - j samples before the span's first.
        float direct[PartitionedResponse::kHeadLength] = {};
        const std::size_t past = headLength_ > 0 ? static_cast<std::size_t>(headLength_ - 1) : 0;
        const float* window = input_.data() + (static_cast<std::size_t>(time_ - past) & inputMask) + past;
        for (int k = 0; k < headLength_; ++k) {
            const float tap = head[k];
            const float* x = window - k;
            for (int i = 0; i < span; ++i) direct[i] += tap * x[i];
        }
        for (int i = 0; i < span; ++i) {
            float& later = ahead_[static_cast<std::size_t>(time_) & aheadMask];
            samples[done + i] = static_cast<double>(direct[i] + later);
            later = 0.0f;
            ++time_;
        }
        done += span;
        const std::vector<PartitionedResponse::Level>& levels = response_->levels();
        for (std::size_t l = 0; l < levels.size(); ++l) {
            if (time_ % static_cast<std::uint64_t>(levels[l].partition) != 0) break;  // nor any larger one
            RunLevel(levels[l], levels_[l]);
        }
    }
}

// At the end of input block j (time_ = (j + 1) P): the transform of blocks
// j - 1 and j, times each partition k against the input k blocks before,
// gives in its second half the level's output for block j, due S samples
// after the block's start, at time_ - P + S onwards (never before time_,
// since S >= P).
void PartitionedConvolver::RunLevel(const PartitionedResponse::Level& level, LevelState& state) {
    const auto partition = static_cast<std::size_t>(level.partition);
    const std::size_t bins = partition + 1;
    const std::size_t size = 2 * partition;
    const std::size_t from = static_cast<std::size_t>(time_ - size) & (inputSize_ - 1);
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(from), size, window_.begin());

    state.newest = (state.newest + 1) % level.count;
    kiss_fft_cpx* newest = state.history.data() + bins * static_cast<std::size_t>(state.newest);
    state.forward.forward(window_.data(), newest);

    std::fill_n(products_.begin(), bins, kiss_fft_cpx{0, 0});
    for (int k = 0; k < level.count; ++k) {
        const int slot = (state.newest + level.count - k) % level.count;
        const kiss_fft_cpx* x = state.history.data() + bins * static_cast<std::size_t>(slot);
        const kiss_fft_cpx* h = level.spectra.data() + bins * static_cast<std::size_t>(k);
        for (std::size_t b = 0; b < bins; ++b) {
            products_[b].r += x[b].r * h[b].r - x[b].i * h[b].i;
            products_[b].i += x[b].r * h[b].i + x[b].i * h[b].r;
        }
    }
    state.inverse.inverse(products_.data(), window_.data());

    const float scale = 1.0f / static_cast<float>(size);
    const std::uint64_t first = time_ - partition + static_cast<std::uint64_t>(level.start);
    for (std::size_t i = 0; i < partition; ++i)
        ahead_[static_cast<std::size_t>(first + i) & (aheadSize_ - 1)] += window_[partition + i] * scale;
}
