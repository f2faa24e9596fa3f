// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ProcessClock.h"

#include <chrono>

// Wall-clock milliseconds on a monotonic clock. The C library's clock() counts
// CPU time here, which stands still while the editor waits for input.
std::int32_t SystemClockMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}
