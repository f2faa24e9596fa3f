#include "effect/cabinet/CabinetStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// What the audio thread plays: a convolver per channel (none: the dry
// signal) and the gains of the crossfade into it.
struct CabinetStage::Loaded {
    std::unique_ptr<PartitionedConvolver> left;
    std::unique_ptr<PartitionedConvolver> right;
    bool oneResponse = false;  // both convolvers share one response
    bool following = true;     // right's past equals left's: it may be skipped
    std::vector<float> fadeIn;
};

namespace {

// The most frames handled at once, for the crossfade's copy of the input.
constexpr int kChunk = 256;

}  // namespace

CabinetStage::~CabinetStage() {
    delete current_;
    delete fadingFrom_;
    delete pending_.load();
    delete retired_.load();
}

void CabinetStage::Use(const std::vector<float>& response, double sampleRate) { Use(response, {}, sampleRate); }

void CabinetStage::Use(const std::vector<float>& left, const std::vector<float>& right, double sampleRate) {
    auto loaded = std::make_unique<Loaded>();
    if (!left.empty()) {
        auto leftResponse = std::make_shared<const PartitionedResponse>(left);
        auto rightResponse = right.empty() ? leftResponse : std::make_shared<const PartitionedResponse>(right);
        loaded->oneResponse = leftResponse == rightResponse;
        loaded->left = std::make_unique<PartitionedConvolver>(leftResponse);
        loaded->right = std::make_unique<PartitionedConvolver>(rightResponse);
    }
    const int fadeFrames = std::max(1, static_cast<int>(std::lround(FadeSeconds * sampleRate)));
    loaded->fadeIn.resize(static_cast<std::size_t>(fadeFrames));
    for (int i = 0; i < fadeFrames; ++i) {
        const double phase = std::numbers::pi * (i + 1) / (fadeFrames + 1);
        loaded->fadeIn[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(phase));
    }

    std::lock_guard lock(control_);
    delete retired_.exchange(nullptr, std::memory_order_acq_rel);
    // One the audio thread has not taken yet is replaced: it never played.
    delete pending_.exchange(loaded.release(), std::memory_order_acq_rel);
}

void CabinetStage::Reclaim() {
    std::lock_guard lock(control_);
    delete retired_.exchange(nullptr, std::memory_order_acq_rel);
}

// A new response is taken only while the slot for the old one is free, which
// only a control thread empties, and no crossfade runs: nothing let go is
// ever lost, and the slot is still free when a crossfade ends.
void CabinetStage::TakePending() {
    if (fading_ || retired_.load(std::memory_order_acquire) != nullptr) return;
    Loaded* next = pending_.exchange(nullptr, std::memory_order_acq_rel);
    if (next == nullptr) return;
    if (fresh_) {
        retired_.store(current_, std::memory_order_release);
    } else {
        fading_ = true;
        fadingFrom_ = current_;
        fadePosition_ = 0;
    }
    current_ = next;
}

void CabinetStage::FinishFade() {
    fading_ = false;
    retired_.store(fadingFrom_, std::memory_order_release);
    fadingFrom_ = nullptr;
}

void CabinetStage::Clear() {
    if (fading_) FinishFade();
    fresh_ = true;
    TakePending();
    if (current_ != nullptr && current_->left) {
        current_->left->Clear();
        current_->right->Clear();
        current_->following = true;
    }
}

void CabinetStage::Render(Loaded& loaded, double* left, double* right, int frames) {
    if (!loaded.left) return;  // no cabinet: the dry signal
    if (loaded.oneResponse && loaded.following && std::equal(left, left + frames, right)) {
        loaded.left->Process(left, frames);
        std::copy_n(left, frames, right);
        return;
    }
    if (loaded.following) {
        loaded.right->CopyStateFrom(*loaded.left);
        loaded.following = false;
    }
    loaded.left->Process(left, frames);
    loaded.right->Process(right, frames);
}

void CabinetStage::Process(double* left, double* right, int frames) {
    if (frames <= 0) return;
    TakePending();
    fresh_ = false;
    if (current_ == nullptr) return;
    for (int done = 0; done < frames;) {
        const int span = std::min(kChunk, frames - done);
        double* l = left + done;
        double* r = right + done;
        if (!fading_) {
            Render(*current_, l, r, span);
            done += span;
            continue;
        }
        const int fadeFrames = static_cast<int>(current_->fadeIn.size());
        const int mixed = std::min(span, fadeFrames - fadePosition_);
        double oldLeft[kChunk];
        double oldRight[kChunk];
        std::copy_n(l, mixed, oldLeft);
        std::copy_n(r, mixed, oldRight);
        if (fadingFrom_ != nullptr) Render(*fadingFrom_, oldLeft, oldRight, mixed);
        Render(*current_, l, r, span);
        const float* gain = current_->fadeIn.data() + fadePosition_;
        for (int i = 0; i < mixed; ++i) {
            l[i] = oldLeft[i] + gain[i] * (l[i] - oldLeft[i]);
            r[i] = oldRight[i] + gain[i] * (r[i] - oldRight[i]);
        }
        fadePosition_ += mixed;
        if (fadePosition_ == fadeFrames) FinishFade();
        done += span;
    }
}
