// The factory cabinets level-matched like the factory presets: the demo riff
// through every preset and then each cabinet, metered (EBU R128), plays for
// each cabinet at the bank's loudness without one (the median over the
// presets within 0.5 LU), and no preset strays further from its own level
// through any cabinet than the presets' window allows. The table it prints
// is the one in the README.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoRiff.h"
#include "Loudness.h"
#include "PresetRender.h"
#include "effect/cabinet/FactoryCabinets.h"
#include "effect/cabinet/PartitionedConvolver.h"

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

std::vector<float> ThroughCabinet(const std::vector<float>& signal, const std::vector<float>& response) {
    PartitionedConvolver convolver(std::make_shared<const PartitionedResponse>(response));
    std::vector<double> samples(signal.begin(), signal.end());
    convolver.Process(samples.data(), static_cast<int>(samples.size()));
    return {samples.begin(), samples.end()};
}

TEST(FactoryCabinetLoudness, EachCabinetPlaysThePresetsAtTheirOwnLevel) {
    const std::vector<float> riff = synthesiseDemoRiff();
    std::vector<std::vector<float>> rendered;
    std::vector<double> dry;
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        rendered.push_back(RenderThroughPreset(preset, riff, kDemoSampleRate));
        dry.push_back(MeasureLoudness(rendered.back(), kDemoSampleRate).integratedLufs);
    }
    const double bankMedian = Median(dry);

    std::printf("| Cabinet | median (LUFS) | lowest (LU from dry) | highest (LU from dry) |\n|---|---|---|---|\n");
    for (const FactoryCabinet& cabinet : FactoryCabinetBank()) {
        const std::vector<float> response = FactoryCabinetResponse(cabinet, kDemoSampleRate);
        std::vector<double> levels, offsets;
        for (std::size_t p = 0; p < rendered.size(); ++p) {
            const std::vector<float> out = ThroughCabinet(rendered[p], response);
            ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
            levels.push_back(MeasureLoudness(out, kDemoSampleRate).integratedLufs);
            offsets.push_back(levels.back() - dry[p]);
        }
        const double median = Median(levels);
        const auto [lowest, highest] = std::minmax_element(offsets.begin(), offsets.end());
        std::printf("| %s | %.1f | %+.1f | %+.1f |\n", cabinet.name, median, *lowest, *highest);
        EXPECT_NEAR(median, bankMedian, 0.5) << cabinet.name;
        EXPECT_GT(*lowest, -3.0) << cabinet.name;
        EXPECT_LT(*highest, 3.0) << cabinet.name;
    }
    std::printf("Median of the presets without a cabinet: %.2f LUFS\n", bankMedian);
}

}  // namespace
