// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a comparison under the same floating-point mode the audio bridge uses
// around every processing call: flush-to-zero and denormals-are-zero. Results
// below the normal range differ bit for bit between the two modes, so the
// reference must never run in the other one.
#pragma once

#include <xmmintrin.h>

namespace preamp_reference {

class FlushDenormalsScope {
public:
    FlushDenormalsScope() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
    ~FlushDenormalsScope() { _mm_setcsr(saved_); }
    FlushDenormalsScope(const FlushDenormalsScope&) = delete;
    FlushDenormalsScope& operator=(const FlushDenormalsScope&) = delete;

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved_;
};

}  // namespace preamp_reference
