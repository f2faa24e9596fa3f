// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ProcessClock.h"

#include <atomic>

namespace {
// Reads the time from a replaceable source, or the system clock while none is set.
std::atomic<ProcessClockSource> clockSource{nullptr};
}

std::int32_t ProcessClockMs() {
    // Loaded once, so a concurrent reset can't null it between test and call.
    const ProcessClockSource source = clockSource.load();
    return source != nullptr ? source() : SystemClockMs();
}

void SetProcessClockSource(ProcessClockSource source) { clockSource.store(source); }
