// Each factory cabinet measured as a guitar cabinet is: a low-end corner where
// cabinets have one (lower for the bass cabinet), a presence peak between
// 1.5 and 4 kHz, at least 24 dB down by 8 kHz and 40 dB from 12 kHz up, no
// band ringing on past the response's own decay, its energy up front
// (minimum phase), and the same at every session rate.
#include "effect/cabinet/FactoryCabinets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace {

double LevelDb(const std::vector<float>& response, double rate, double frequency, std::size_t from = 0,
               std::size_t to = SIZE_MAX) {
    std::complex<double> sum = 0;
    to = std::min(to, response.size());
    for (std::size_t n = from; n < to; ++n)
        sum += static_cast<double>(response[n]) *
               std::polar(1.0, -2 * std::numbers::pi * frequency * static_cast<double>(n) / rate);
    return 20 * std::log10(std::max(std::abs(sum), 1e-12));
}

// Highest and its frequency on a twelfth-octave grid over [low, high].
std::pair<double, double> PeakDb(const std::vector<float>& response, double rate, double low, double high) {
    std::pair<double, double> peak{-1e9, low};
    for (double f = low; f <= high * 1.0001; f *= std::pow(2.0, 1.0 / 12))
        peak = std::max(peak, std::pair{LevelDb(response, rate, f), f});
    return peak;
}

struct RateCase {
    double rate;
};

class FactoryCabinetMeasurement : public ::testing::TestWithParam<double> {};

TEST_P(FactoryCabinetMeasurement, EachMeasuresAsAGuitarCabinet) {
    const double rate = GetParam();
    for (const FactoryCabinet& cabinet : FactoryCabinetBank()) {
        SCOPED_TRACE(cabinet.name);
        const std::vector<float> response = FactoryCabinetResponse(cabinet, rate);
        ASSERT_EQ(response.size(), static_cast<std::size_t>(std::lround(cabinet.seconds * rate)));
        ASSERT_TRUE(std::all_of(response.begin(), response.end(), [](float s) { return std::isfinite(s); }));

        // The midrange's level, and the corner below it: the highest
        // frequency under 400 Hz that lies 3 dB below.
        double mid = 0;
        for (double f : {300.0, 400.0, 500.0, 630.0, 800.0}) mid += LevelDb(response, rate, f) / 5;
        double corner = 0;
        for (double f = 20; f < 400; f *= std::pow(2.0, 1.0 / 24))
            if (LevelDb(response, rate, f) < mid - 3) corner = f;
        const bool bass = std::string(cabinet.name).find("Bass") != std::string::npos;
        if (bass) {
            EXPECT_GT(corner, 25);
            EXPECT_LT(corner, 60);
        } else {
            EXPECT_GT(corner, 60);
            EXPECT_LT(corner, 130);
        }

        const auto [presence, presenceHz] = PeakDb(response, rate, 1500, 4000);
        EXPECT_GT(presence, mid + 2) << "the presence peak is at " << presenceHz << " Hz";
        const double peak = PeakDb(response, rate, 80, 6000).first;
        EXPECT_LT(PeakDb(response, rate, 8000, 8000).first, peak - 24);
        EXPECT_LT(PeakDb(response, rate, 12000, std::min(20000.0, rate * 0.45)).first, peak - 40);

        // Ringing: in no band does the response's last quarter hold more
        // than 40 dB under that band's level in its first quarter.
        const std::size_t quarter = response.size() / 4;
        for (double f = 62.5; f <= 8000; f *= 2) {
            const double early = LevelDb(response, rate, f, 0, quarter);
            const double late = LevelDb(response, rate, f, 3 * quarter);
            EXPECT_LT(late, early - 40) << "rings at " << f << " Hz";
        }
        // Minimum phase: the energy comes first, half of it in 2 ms.
        double total = 0, first = 0;
        for (std::size_t n = 0; n < response.size(); ++n) {
            total += response[n] * response[n];
            if (static_cast<double>(n) < 0.002 * rate) first += response[n] * response[n];
        }
        EXPECT_GT(first, 0.5 * total);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FactoryCabinetMeasurement, ::testing::Values(44100.0, 48000.0, 96000.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

TEST(FactoryCabinets, HaveNamesOfTheirOwnAndTheSameLevelAtEveryRate) {
    std::vector<std::string> names;
    for (const FactoryCabinet& cabinet : FactoryCabinetBank()) {
        names.push_back(cabinet.name);
        const double at48 = LevelDb(FactoryCabinetResponse(cabinet, 48000), 48000, 1000);
        EXPECT_NEAR(LevelDb(FactoryCabinetResponse(cabinet, 44100), 44100, 1000), at48, 0.1) << cabinet.name;
        EXPECT_NEAR(LevelDb(FactoryCabinetResponse(cabinet, 96000), 96000, 1000), at48, 0.1) << cabinet.name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_GE(names.size(), 5u);
}

}  // namespace
