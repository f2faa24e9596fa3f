// The live cabinet: JACK's float buffers through the effect's cabinet stage.
// It passes the outputs untouched without a response, and a change of buffer
// size between blocks rebuilds nothing: the output goes on as one direct
// convolution of the whole stream, its tail ringing across the change.
#include "LiveCabinet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 48000;

TEST(LiveCabinet, WithoutAResponseTheOutputsPassAsTheyAre) {
    LiveCabinet cabinet;
    std::vector<float> left(64, 0.5f), right(64, -0.25f);
    cabinet.Process(left.data(), right.data(), 64);
    EXPECT_EQ(left, std::vector<float>(64, 0.5f));
    EXPECT_EQ(right, std::vector<float>(64, -0.25f));
}

TEST(LiveCabinet, ABufferSizeChangeKeepsTheConvolutionGoing) {
    std::vector<float> response(3000);
    for (std::size_t i = 0; i < response.size(); ++i)
        response[i] = static_cast<float>(std::cos(0.2 * static_cast<double>(i)) * std::exp(-1e-3 * i));
    std::vector<float> signal(20000);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(0.5 * std::sin(0.013 * static_cast<double>(i) * (1 + i % 3)));

    LiveCabinet cabinet;
    cabinet.Use({response}, kRate);
    std::vector<float> left = signal, right = signal;
    // The server's buffer size changes twice while a note rings; the
    // program's buffer-size callback no longer touches the cabinet.
    const std::uint32_t sizes[] = {256, 64, 1024};
    std::size_t done = 0;
    for (int block = 0; done < signal.size(); ++block) {
        const std::uint32_t size = sizes[block < 10 ? 0 : block < 60 ? 1 : 2];
        const auto frames = static_cast<std::uint32_t>(std::min<std::size_t>(size, signal.size() - done));
        cabinet.Process(left.data() + done, right.data() + done, frames);
        done += frames;
    }
    for (std::size_t n = 0; n < signal.size(); ++n) {
        double direct = 0;
        for (std::size_t k = 0; k < response.size() && k <= n; ++k)
            direct += static_cast<double>(response[k]) * signal[n - k];
        ASSERT_NEAR(left[n], direct, 1e-4) << "frame " << n;
        ASSERT_EQ(right[n], left[n]) << "frame " << n;
    }
}

TEST(LiveCabinet, AStereoResponseGivesEachOutputItsOwn) {
    LiveCabinet cabinet;
    cabinet.Use({{0.5f}, {-0.25f}}, kRate);
    std::vector<float> left(100, 1.0f), right(100, 1.0f);
    cabinet.Process(left.data(), right.data(), 100);
    EXPECT_EQ(left, std::vector<float>(100, 0.5f));
    EXPECT_EQ(right, std::vector<float>(100, -0.25f));
    cabinet.Use({}, kRate);
    cabinet.Reclaim();
}

}  // namespace
