// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ProcessClock.h"

#include <ctime>

// The C library's clock() counts wall-clock milliseconds since process start
// on Windows (CLOCKS_PER_SEC is 1000).
std::int32_t SystemClockMs() { return static_cast<std::int32_t>(std::clock()); }
