// SPDX-License-Identifier: GPL-3.0-or-later
// Which response the cabinet stage plays, kept on the control side. The
// settings choose it (Cabinet, Cabinet Type) wherever they change, the audio
// thread among them; the stage takes a new response only from a control
// thread, since building one allocates and transforms. So the choice is left
// here as a number, and settled on a control thread: at once where one is at
// hand (activation, a restored state, a loaded file), and for changes made
// while audio runs by a thread of the choice's own that looks a few
// milliseconds apart.
//
// Threads: Want from any thread, the audio thread included (it stores one
// number). Everything else from control threads; they are serialised by a lock
// the audio thread never takes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "effect/UserCabinet.h"
#include "effect/cabinet/CabinetStage.h"

class CabinetChoice {
public:
    // Nothing plays; an option of Cabinet Type plays its response.
    static constexpr int None = -1;

    explicit CabinetChoice(CabinetStage& stage) : stage_(stage) {}
    ~CabinetChoice();
    CabinetChoice(const CabinetChoice&) = delete;
    CabinetChoice& operator=(const CabinetChoice&) = delete;

    void Want(int choice) { wanted_.store(choice, std::memory_order_release); }

    // The user's cabinet (null: none), played when the choice is User.
    void SetUser(std::shared_ptr<const UserCabinet> cabinet);
    std::shared_ptr<const UserCabinet> User() const;
    // Whether there is a user cabinet, from any thread without waiting.
    bool HasUser() const { return hasUser_.load(std::memory_order_acquire); }
    // Why the user cabinet cannot play at the session's rate; empty when it can
    // (or there is none).
    std::string UserProblem() const;

    // Hands the stage the wanted response at the session's rate, unless it
    // has it already, and starts the thread that follows later changes.
    void Settle(double sampleRate);

private:
    void SettleLocked();
    void Follow();

    CabinetStage& stage_;
    std::atomic<int> wanted_{None};

    mutable std::mutex lock_;
    std::shared_ptr<const UserCabinet> user_;
    std::atomic<bool> hasUser_{false};
    std::string userProblem_;
    double sampleRate_ = 0;
    // What the stage was last handed, and from which user cabinet.
    int built_ = None;
    std::shared_ptr<const UserCabinet> builtUser_;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread follower_;
};
