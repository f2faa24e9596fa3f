// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spectrum.h"

#include <kiss_fftr.h>

#include <cmath>
#include <vector>

namespace {

constexpr int FrameSize = 4096;
constexpr double LowEdgeHz = 200;
constexpr double HighEdgeHz = 3000;

}  // namespace

SpectrumSummary SummariseSpectrum(std::span<const float> samples, int sampleRate) {
    // The power spectrum averaged over Hann-windowed frames, half overlapping.
    std::vector<double> power(FrameSize / 2 + 1, 0.0);
    kiss_fftr_cfg plan = kiss_fftr_alloc(FrameSize, 0, nullptr, nullptr);
    std::vector<kiss_fft_scalar> frame(FrameSize);
    std::vector<kiss_fft_cpx> bins(FrameSize / 2 + 1);
    // Only whole frames count: 10000 samples give frames at 0, 2048 and 4096, and the tail is left
    // out. Fewer than 4096 samples give none.
    for (std::size_t start = 0; start + FrameSize <= samples.size(); start += FrameSize / 2) {
        for (int i = 0; i < FrameSize; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * i / FrameSize);
            frame[i] = static_cast<kiss_fft_scalar>(samples[start + i] * window);
        }
        kiss_fftr(plan, frame.data(), bins.data());
        // The sum is never divided by the number of frames, because only ratios of it are used
        // below.
        for (std::size_t k = 0; k < bins.size(); ++k)
            power[k] += double(bins[k].r) * bins[k].r + double(bins[k].i) * bins[k].i;
    }
    kiss_fftr_free(plan);

    double total = 0, weighted = 0, low = 0, high = 0;
    // Bin 0 is the constant offset and is skipped. At 48000 Hz a bin is 11.72 Hz wide, so bin 17
    // (199.2 Hz) is the last low one, and bin 256, exactly 3000 Hz, is not yet high.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = double(k) * sampleRate / FrameSize;
        total += power[k];
        weighted += power[k] * hz;
        if (hz < LowEdgeHz) low += power[k];
        if (hz > HighEdgeHz) high += power[k];
    }
    SpectrumSummary summary;
    // Silence or a too short input returns the zero defaults instead of dividing by zero.
    if (total <= 0) return summary;
    summary.centroidHz = weighted / total;
    summary.lowShareDb = 10 * std::log10(low / total);
    summary.highShareDb = 10 * std::log10(high / total);
    return summary;
}
