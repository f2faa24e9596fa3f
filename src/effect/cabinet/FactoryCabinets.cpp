#include "effect/cabinet/FactoryCabinets.h"

#include "effect/cabinet/MinimumPhase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

// name, speaker (resonance, Q, break-up centre and peak, roll-off and order),
// cabinet (open back, box, speakers and their delay and level), microphone
// (off-axis angle, proximity), length, trim.
constexpr std::array<FactoryCabinet, 5> kBank = {{
    {"1x12 Open Back", 95, 0.8, 2300, 4.0, 4600, 6, 140, 0, 0, 1, 0, 0, 15, 1.5, 0.08, -0.7},
    {"2x12", 100, 1.0, 2600, 4.5, 4800, 6, 0, 160, 1.5, 2, 0.9, 0.2, 10, 2.0, 0.09, -0.1},
    {"4x12 Closed Back", 130, 1.1, 2100, 5.0, 4300, 7, 0, 140, 2.0, 4, 0.8, 0.3, 20, 2.5, 0.1, -0.2},
    {"1x15 Bass", 45, 0.9, 1800, 3.0, 3300, 7, 0, 90, 2.0, 1, 0, 0, 10, 2.0, 0.15, 0.6},
    {"1x10 Bright", 100, 0.9, 3300, 6.0, 5200, 8, 150, 0, 0, 1, 0, 0, 0, 0.5, 0.06, -1.8},
}};

double Db(double db) { return std::pow(10.0, db / 20); }

// A second-order high-pass: the cone on its suspension and the box's air,
// flat above the resonance, falling 12 dB an octave below, with a bump of
// about Q at the resonance.
double Resonance(double f, double f0, double q) {
    const double x = f / f0;
    return x * x / std::hypot(1 - x * x, x / q);
}

// A peak of `db` at f0, a bandwidth of f0 / q (on a log scale, symmetric).
double Bell(double f, double f0, double db, double q) {
    const double x = std::log2(f / f0) * q * 2;
    return Db(db * std::exp(-x * x));
}

double CabinetMagnitude(const FactoryCabinet& c, double f) {
    // The speaker.
    double gain = Resonance(f, c.resonanceHz, c.resonanceQ);
    // Break-up: the cone no longer moves as one piece; zones of it ring in
    // a broad peak, with a smaller one above and a dip between them.
    gain *= Bell(f, c.breakupHz, c.breakupDb, 1.2) * Bell(f, c.breakupHz * 1.55, c.breakupDb * 0.6, 2.5) *
            Bell(f, c.breakupHz * 1.3, -3, 3);
    gain /= std::sqrt(1 + std::pow(f / c.rollOffHz, 2 * c.rollOffOrder));
    // The cabinet: an open back's rear wave cancels the lows (a first-order
    // high-pass), the box's air resonates.
    if (c.openBackHz > 0) gain *= (f / c.openBackHz) / std::hypot(1, f / c.openBackHz);
    if (c.boxDb != 0) gain *= Bell(f, c.boxHz, c.boxDb, 1.0);
    // Neighbouring speakers, a little later at the mic: a gentle comb.
    if (c.speakers > 1) {
        std::complex<double> sum = 1;
        for (int s = 1; s < c.speakers; ++s) {
            const double delay = c.neighbourDelayMs * 1e-3 * (1 + 0.37 * (s - 1));
            sum += c.neighbourLevel / s * std::polar(1.0, -2 * std::numbers::pi * f * delay);
        }
        gain *= std::abs(sum) / (1 + c.neighbourLevel);
    }
    // The microphone: off axis, the highs fall first (a first-order low-pass
    // from 12 kHz on axis down to about 5 kHz at 45 degrees); up close, the
    // proximity effect lifts the lows below about 250 Hz.
    const double offAxisHz = 12000 / (1 + c.offAxisDeg / 32);
    gain /= std::hypot(1, f / offAxisHz);
    gain *= 1 + (Db(c.proximityDb) - 1) / (1 + std::pow(f / 250, 2));
    return gain;
}

}  // namespace

std::span<const FactoryCabinet> FactoryCabinetBank() { return kBank; }

std::vector<float> FactoryCabinetResponse(const FactoryCabinet& cabinet, double sampleRate) {
    const int length = std::max(1, static_cast<int>(std::lround(cabinet.seconds * sampleRate)));
    // A transform well beyond the length, so the cepstrum does not alias.
    const int size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(8 * length)));
    std::vector<double> magnitude(static_cast<std::size_t>(size / 2 + 1));
    for (std::size_t k = 1; k < magnitude.size(); ++k)
        magnitude[k] = CabinetMagnitude(cabinet, sampleRate * static_cast<double>(k) / size);
    std::vector<float> response = MinimumPhaseResponse(magnitude, size, length);

    // The last quarter fades out (a half Hann window), so nothing is cut.
    const std::size_t fade = response.size() / 4;
    for (std::size_t i = 0; i < fade; ++i) {
        const double x = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
        response[response.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
    // Unit gain at 1 kHz, then the loudness trim.
    double sumRe = 0, sumIm = 0;
    for (std::size_t n = 0; n < response.size(); ++n) {
        const double phase = 2 * std::numbers::pi * 1000 * static_cast<double>(n) / sampleRate;
        sumRe += response[n] * std::cos(phase);
        sumIm -= response[n] * std::sin(phase);
    }
    const double gain = Db(cabinet.trimDb) / std::max(std::hypot(sumRe, sumIm), 1e-9);
    for (float& sample : response) sample = static_cast<float>(sample * gain);
    return response;
}
