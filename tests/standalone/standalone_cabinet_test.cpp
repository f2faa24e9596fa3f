// SPDX-License-Identifier: GPL-3.0-or-later
// The live cabinet: a convolver whose partition is the audio buffer gives
// each block its output in the same block (no delay), the same as a direct
// convolution; LiveCabinet hands a new one to the audio side and passes
// blocks of another size through until the one for that size arrives.
#include "Convolver.h"
#include "LiveCabinet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PartitionCase {
    int partition;
    std::size_t responseLength;
};

class PartitionedWithoutDelay : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(PartitionedWithoutDelay, EqualsDirectConvolution) {
    const auto [partition, length] = GetParam();
    std::vector<float> response(length);
    for (std::size_t i = 0; i < length; ++i)
        response[i] = static_cast<float>(std::cos(0.3 * static_cast<double>(i)) * std::exp(-3.0 * i / length));
    std::vector<float> signal(static_cast<std::size_t>(partition) * 40);
    for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<float>(std::sin(0.05 * i * (1 + i % 7)));

    Convolver cabinet({response}, 2, partition);
    std::vector<double> block(2 * static_cast<std::size_t>(partition));
    for (std::size_t start = 0; start < signal.size(); start += static_cast<std::size_t>(partition)) {
        for (int i = 0; i < partition; ++i) {
            block[2 * i] = signal[start + i];
            block[2 * i + 1] = -signal[start + i];
        }
        cabinet.processPartition(block.data());
        for (int i = 0; i < partition; ++i) {
            const std::size_t n = start + static_cast<std::size_t>(i);
            double direct = 0;
            for (std::size_t k = 0; k < length && k <= n; ++k)
                direct += static_cast<double>(response[k]) * signal[n - k];
            ASSERT_NEAR(block[2 * i], direct, 2e-5) << "frame " << n;
            ASSERT_NEAR(block[2 * i + 1], -direct, 2e-5) << "frame " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Buffers, PartitionedWithoutDelay,
                         ::testing::Values(PartitionCase{16, 1}, PartitionCase{64, 1000}, PartitionCase{256, 100},
                                           PartitionCase{256, 2000}),
                         [](const auto& info) {
                             return "Partition" + std::to_string(info.param.partition) + "Response" +
                                    std::to_string(info.param.responseLength);
                         });

// Every sample near value (the transforms round), or exactly it (a block
// that passes).
::testing::AssertionResult AllAt(const std::vector<float>& samples, float value, float tolerance = 0) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!(std::abs(samples[i] - value) <= tolerance))
            return ::testing::AssertionFailure() << "sample " << i << " is " << samples[i] << ", not " << value;
    return ::testing::AssertionSuccess();
}

TEST(LiveCabinet, PlaysTheResponseForItsBufferSizeAndPassesOtherSizes) {
    LiveCabinet cabinet;
    std::vector<float> left(64, 0.5f), right(64, -0.25f);
    cabinet.Process(left.data(), right.data(), 64);
    EXPECT_TRUE(AllAt(left, 0.5f)) << "without a cabinet the outputs pass";

    cabinet.Use({{0.5f}}, 64);
    cabinet.Process(left.data(), right.data(), 64);
    EXPECT_TRUE(AllAt(left, 0.25f, 1e-6f));
    EXPECT_TRUE(AllAt(right, -0.125f, 1e-6f));

    cabinet.Resize(128);
    cabinet.Reclaim();
    const std::vector<float> before = left;
    cabinet.Process(left.data(), right.data(), 64);
    EXPECT_EQ(left, before) << "a block of another size than the cabinet's passes as it is";
    std::vector<float> longLeft(128, 1.0f), longRight(128, 1.0f);
    cabinet.Reclaim();
    cabinet.Process(longLeft.data(), longRight.data(), 128);
    EXPECT_TRUE(AllAt(longLeft, 0.5f, 1e-6f));

    cabinet.Use({}, 128);
    cabinet.Reclaim();
    const std::vector<float> played = longLeft;
    cabinet.Process(longLeft.data(), longRight.data(), 128);
    EXPECT_EQ(longLeft, played) << "no cabinet after one is removed";
}

}  // namespace
