// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loudness.h"

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// ebur128_destroy takes the address of the handle and nulls it; here that is the deleter's own
// copy.
struct MeterDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

void Check(int error, const char* what) {
    if (error != EBUR128_SUCCESS) throw std::runtime_error(std::string("libebur128: ") + what + " failed");
}

}  // namespace

Loudness MeasureLoudness(std::span<const float> samples, int sampleRate) {
    // Both modes must be requested now, or the later queries fail. With one channel, the sample
    // count is also the frame count. The unique_ptr frees the meter when Check throws.
    std::unique_ptr<ebur128_state, MeterDeleter> meter(
        ebur128_init(1, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter) throw std::runtime_error("libebur128: cannot start a meter");
    Check(ebur128_add_frames_float(meter.get(), samples.data(), samples.size()), "adding frames");
    Loudness result;
    Check(ebur128_loudness_global(meter.get(), &result.integratedLufs), "integrated loudness");
    double truePeak = 0;
    Check(ebur128_true_peak(meter.get(), 0, &truePeak), "true peak");
    // A peak of 0.5 gives about -6.02 dBTP; silence gives minus infinity.
    result.truePeakDbtp = 20 * std::log10(truePeak);
    return result;
}
