// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/CabinetChoice.h"

#include <chrono>

#include "effect/CabinetResponses.h"

namespace {

// How far apart the follower looks: a cabinet switched while playing starts
// within about this much (and its response's building), crossfaded.
constexpr std::chrono::milliseconds FollowInterval{5};

}  // namespace

CabinetChoice::~CabinetChoice() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The lock is free again by now: the follower must retake it to see stopping_ and leave, so
    // joining under it would deadlock.
    if (follower_.joinable()) follower_.join();
}

void CabinetChoice::SetUser(std::shared_ptr<const UserCabinet> cabinet) {
    const std::lock_guard<std::mutex> guard(lock_);
    user_ = std::move(cabinet);
    hasUser_.store(user_ != nullptr, std::memory_order_release);
    // UserCabinetAtRate takes text left here as a failure, so it is cleared before building.
    userProblem_.clear();
    if (sampleRate_ > 0) SettleLocked();
}

std::shared_ptr<const UserCabinet> CabinetChoice::User() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return user_;
}

std::string CabinetChoice::UserProblem() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return userProblem_;
}

void CabinetChoice::Settle(double sampleRate) {
    const std::lock_guard<std::mutex> guard(lock_);
    // A new rate sets built_ to -2, neither None nor an option, so SettleLocked cannot return
    // early.
    if (sampleRate != sampleRate_) {
        sampleRate_ = sampleRate;
        // Every response is made at the session's rate.
        built_ = None - 1;
        userProblem_.clear();
    }
    SettleLocked();
    if (!follower_.joinable()) follower_ = std::thread([this] { Follow(); });
}

void CabinetChoice::SettleLocked() {
    // Read once, so a Want during the build cannot mix two choices; a later pass picks it up.
    const int wanted = wanted_.load(std::memory_order_acquire);
    const bool user = wanted == UserCabinetOption;
    if (wanted == built_ && (!user || builtUser_ == user_)) {
        stage_.Reclaim();
        return;
    }
    CabinetResponse response;
    if (user && user_ != nullptr) {
        response = UserCabinetAtRate(*user_, sampleRate_, userProblem_);
    } else if (wanted != None && !user) {
        response = FactoryCabinetAtRate(wanted, sampleRate_);
    }
    stage_.Use(response.left, response.right, sampleRate_);
    // Recorded even when the build failed, so the follower does not retry it every 5 ms.
    built_ = wanted;
    // Holding the pointer keeps the old cabinet's address from being reused, which the comparison
    // above relies on.
    builtUser_ = user ? user_ : nullptr;
}

void CabinetChoice::Follow() {
    // Waiting releases the lock, so control threads get in between passes; each pass settles with
    // it held.
    std::unique_lock<std::mutex> guard(lock_);
    while (!wake_.wait_for(guard, FollowInterval, [this] { return stopping_; })) SettleLocked();
}
