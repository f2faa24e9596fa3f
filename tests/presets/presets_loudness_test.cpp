// Every factory preset renders the demo riff and a plucked single-note DI
// without a NaN, and the demo riff within 1 LU of the bank's median
// integrated loudness (EBU R128, measured with libebur128), so switching
// presets compares sounds, not levels. The table it prints is the one in
// docs/developing.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "DemoRiff.h"
#include "Loudness.h"
#include "PluckedDi.h"
#include "PresetRender.h"
#include "Spectrum.h"

namespace {

constexpr double LoudnessWindowLu = 1.0;

bool AllFinite(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float sample) { return std::isfinite(sample); });
}

// Points to the preset instead of copying it, so the bank's entry must outlive the measurement.
struct Measurement {
    const FactoryPreset* preset;
    Loudness riff;
    SpectrumSummary riffSpectrum;
    Loudness pluck;
};

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: -20, -18, -17, -15 gives -17.5. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Works in two passes, because the median is known only once every preset has been rendered and
// metered.
TEST(FactoryPresetLoudness, EveryPresetIsFiniteAndWithinTheWindowOfTheMedian) {
    const std::vector<float> riff = synthesiseDemoRiff();
    const std::vector<float> pluck = SynthesisePluckedDi();
    std::vector<Measurement> measurements;
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        const std::vector<float> riffOut = RenderThroughPreset(preset, riff, kDemoSampleRate);
        const std::vector<float> pluckOut = RenderThroughPreset(preset, pluck, PluckedDiSampleRate);
        // Stops the test before a NaN can reach the levels, where it would upset the sort behind
        // the median.
        ASSERT_TRUE(AllFinite(riffOut)) << preset.name << " renders the demo riff with a sample that is not a number";
        ASSERT_TRUE(AllFinite(pluckOut)) << preset.name << " renders the plucked DI with a sample that is not a number";
        measurements.push_back({&preset, MeasureLoudness(riffOut, kDemoSampleRate),
                                SummariseSpectrum(riffOut, kDemoSampleRate),
                                MeasureLoudness(pluckOut, PluckedDiSampleRate)});
    }
    std::vector<double> levels;
    // Only the riff's levels decide the median and the window; the plucked DI's figures are
    // printed but not held to a limit.
    for (const Measurement& m : measurements) levels.push_back(m.riff.integratedLufs);
    const double median = Median(levels);

    // The table comes before the loudness checks, so the figures are there to read when one of
    // them fails.
    std::printf(
        "| Preset | Demo riff (LUFS) | True peak (dBTP) | Centroid (Hz) | < 200 Hz (dB) | > 3 kHz (dB) "
        "| Plucked DI (LUFS) | True peak (dBTP) |\n|---|---|---|---|---|---|---|---|\n");
    for (const Measurement& m : measurements) {
        std::printf("| %s | %.1f | %.1f | %.0f | %.1f | %.1f | %.1f | %.1f |\n", std::string(m.preset->name).c_str(),
                    m.riff.integratedLufs, m.riff.truePeakDbtp, m.riffSpectrum.centroidHz, m.riffSpectrum.lowShareDb,
                    m.riffSpectrum.highShareDb, m.pluck.integratedLufs, m.pluck.truePeakDbtp);
    }
    std::printf("Median integrated loudness of the demo riff: %.2f LUFS\n", median);

    for (const Measurement& m : measurements) {
        // EXPECT rather than ASSERT, so one run reports every preset outside the window. A median
        // of -17.5 LUFS admits -18.5 to -16.5.
        EXPECT_NEAR(m.riff.integratedLufs, median, LoudnessWindowLu)
            << m.preset->name << " is " << m.riff.integratedLufs - median << " LU from the bank's median";
    }
}

}  // namespace
