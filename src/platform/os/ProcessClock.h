// SPDX-License-Identifier: GPL-3.0-or-later
// Milliseconds on the process clock, as a 32-bit reading that may wrap.
// Tests substitute their own source with SetProcessClockSource.
#pragma once

#include <cstdint>

using ProcessClockSource = std::int32_t (*)();

std::int32_t ProcessClockMs();

// Replaces the clock; null restores the system clock.
void SetProcessClockSource(ProcessClockSource source);

// The system's own clock (defined once per platform).
std::int32_t SystemClockMs();

// a - b on a wrapping 32-bit clock.
inline std::int32_t ClockDifference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
