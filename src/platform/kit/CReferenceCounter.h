// SPDX-License-Identifier: GPL-3.0-or-later
// Shared ownership for kit objects (frames, font descriptions, bitmaps): an
// owner calls remember() to take a reference and forget() to drop it; the
// object deletes itself when the last reference goes.
#pragma once

#include <atomic>
#include <cstdint>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { count.fetch_add(1, std::memory_order_relaxed); }
    void forget() {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    std::int32_t getNbReference() const { return count.load(std::memory_order_acquire); }

protected:
    virtual ~CReferenceCounter() = default;

private:
    std::atomic<std::int32_t> count{1};
};
