// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x library, loaded and driven through its binary interface, and
// the format-neutral instance every other format stands on render the same
// bits at the same settings: each format's side-by-side test can compare its
// render with the instance's host and check only its own translation.
#include <gtest/gtest.h>

#include "InProcessHost.h"
#include "InstanceHost.h"
#include "TestAudio.h"
#include "effect/HostParameters.h"

namespace {

struct Setting {
    const char* what;
    std::vector<ParameterValue> values;  // by id, in each parameter's own units
    int blockSize;
};

const Setting kSettings[] = {
    {"defaults", {}, 512},
    {"Off, 7 stages", {{9, 0}, {2, 0.6}, {3, 7}, {8, -6}, {0, 25}, {5, 0.3}}, 512},
    {"2x, 5 stages, odd blocks", {{9, 1}, {2, 0.35}, {3, 5}, {7, 0.8}, {1, 6}}, 7},
    {"4x, standby", {{9, 2}, {4, 0}, {6, 0.7}, {8, 3.5}}, 4096},
};

TEST(InstanceMatchesVst2, AtEverySetting) {
    const Audio input = testSignal(1, 48000, 24000);
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.what);
        InProcessSettings vst2;
        vst2.blockSize = setting.blockSize;
        for (const ParameterValue& value : setting.values) {
            const PreampParameter& parameter = *ParameterWithId(value.id);
            vst2.parameters.emplace_back(static_cast<int>(value.id),
                                         static_cast<float>(ParameterNormalised(parameter, value.value)));
        }
        const Audio expected = processInProcess(GROMBLER_LIBRARY, input, vst2);

        InstanceRenderSettings instance;
        instance.blockSize = static_cast<std::uint32_t>(setting.blockSize);
        instance.values = setting.values;
        const std::vector<float> left = RenderThroughInstance(input.samples, instance);

        ASSERT_EQ(expected.frames(), left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            ASSERT_EQ(left[i], expected.at(i, 0)) << "frame " << i;
            ASSERT_EQ(left[i], expected.at(i, 1)) << "frame " << i;
        }
    }
}

}  // namespace
