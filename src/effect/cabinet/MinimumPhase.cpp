#include "effect/cabinet/MinimumPhase.h"

#include "effect/cabinet/RealTransform.h"

#include <algorithm>
#include <cmath>
#include <complex>

std::vector<float> MinimumPhaseResponse(const std::vector<double>& magnitude, int size, int length) {
    const auto bins = static_cast<std::size_t>(size / 2 + 1);
    const RealTransform forward(size, false);
    const RealTransform inverse(size, true);
    std::vector<kiss_fft_cpx> spectrum(bins);
    std::vector<float> time(static_cast<std::size_t>(size));

    // The real cepstrum: the inverse transform of the log magnitude (floored
    // far below anything audible, where a high-pass reaches zero at DC).
    for (std::size_t k = 0; k < bins; ++k)
        spectrum[k] = {static_cast<float>(std::log(std::max(magnitude[k], 1e-10))), 0.0f};
    inverse.inverse(spectrum.data(), time.data());
    // Folded: the negative quefrencies onto the positive ones, which makes
    // the phase the magnitude's minimum one.
    const float scale = 1.0f / static_cast<float>(size);
    time[0] *= scale;
    for (int n = 1; n < size / 2; ++n) time[static_cast<std::size_t>(n)] *= 2 * scale;
    time[static_cast<std::size_t>(size / 2)] *= scale;
    std::fill(time.begin() + size / 2 + 1, time.end(), 0.0f);

    forward.forward(time.data(), spectrum.data());
    for (kiss_fft_cpx& bin : spectrum) {
        const std::complex<double> value = std::exp(std::complex<double>(bin.r, bin.i));
        bin = {static_cast<float>(value.real()), static_cast<float>(value.imag())};
    }
    inverse.inverse(spectrum.data(), time.data());
    std::vector<float> response(time.begin(), time.begin() + std::min(length, size));
    for (float& sample : response) sample *= scale;
    return response;
}
