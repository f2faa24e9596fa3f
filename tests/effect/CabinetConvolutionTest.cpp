// The partitioned convolution against the plain sum it stands for: the same
// output, from the first sample on (no delay), for responses that end in the
// head or in any level and for blocks of every length, fixed or varying from
// call to call; and the same to the bit however the stream is cut.
#include "effect/cabinet/PartitionedConvolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<float> DecayingResponse(std::size_t length) {
    std::vector<float> response(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i);
        response[i] = static_cast<float>((std::cos(0.31 * t) + 0.5 * std::sin(0.017 * t)) *
                                         std::exp(-4.0 * t / static_cast<double>(length)));
    }
    return response;
}

std::vector<double> Signal(std::size_t length) {
    std::vector<double> signal(length);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < length; ++i) {
        noise = noise * 1664525u + 1013904223u;
        signal[i] = 0.5 * std::sin(0.05 * static_cast<double>(i)) + (static_cast<double>(noise >> 8) / (1 << 24) - 0.5);
    }
    return signal;
}

std::vector<double> Direct(const std::vector<float>& response, const std::vector<double>& signal) {
    std::vector<double> out(signal.size(), 0.0);
    for (std::size_t n = 0; n < signal.size(); ++n) {
        double sum = 0;
        for (std::size_t k = 0; k < response.size() && k <= n; ++k) sum += response[k] * signal[n - k];
        out[n] = sum;
    }
    return out;
}

// The stream cut into blocks whose lengths repeat `pattern`.
std::vector<double> Partitioned(const std::vector<float>& response, std::vector<double> signal,
                                const std::vector<int>& pattern) {
    PartitionedConvolver convolver(std::make_shared<const PartitionedResponse>(response));
    std::size_t done = 0;
    for (std::size_t call = 0; done < signal.size(); ++call) {
        const int frames =
            static_cast<int>(std::min<std::size_t>(pattern[call % pattern.size()], signal.size() - done));
        convolver.Process(signal.data() + done, frames);
        done += static_cast<std::size_t>(frames);
    }
    return signal;
}

// Block patterns: each fixed length, and lengths that change on every call
// and fall across partition boundaries at odd places.
const std::vector<std::vector<int>> kPatterns = {
    {1}, {7}, {32}, {63}, {64}, {65}, {100}, {512}, {777}, {4096}, {1, 3, 200, 64, 4000, 13, 129}};

struct ResponseCase {
    const char* name;
    std::size_t length;
};

class PartitionedConvolution : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(PartitionedConvolution, EqualsTheDirectSumForEveryBlockPattern) {
    const std::vector<float> response = DecayingResponse(GetParam().length);
    // Long enough for every level to run several times.
    const std::vector<double> signal = Signal(std::max<std::size_t>(3 * GetParam().length, 6000));
    const std::vector<double> direct = Direct(response, signal);
    double peak = 1e-9;
    for (double sample : direct) peak = std::max(peak, std::abs(sample));

    std::vector<double> first;
    for (const std::vector<int>& pattern : kPatterns) {
        const std::vector<double> out = Partitioned(response, signal, pattern);
        for (std::size_t n = 0; n < out.size(); ++n)
            ASSERT_NEAR(out[n], direct[n], 2e-6 * peak) << "block pattern starting " << pattern[0] << ", frame " << n;
        if (first.empty()) {
            first = out;
        } else {
            ASSERT_EQ(out, first) << "block pattern starting " << pattern[0] << " differs from blocks of 1";
        }
    }
}

// Lengths that end inside the head, right at its end, in the first level and
// in each larger one, up to several of the largest partitions.
INSTANTIATE_TEST_SUITE_P(Lengths, PartitionedConvolution,
                         ::testing::Values(ResponseCase{"OneTap", 1}, ResponseCase{"InTheHead", 40},
                                           ResponseCase{"TheHeadExactly", 64}, ResponseCase{"OnePastTheHead", 65},
                                           ResponseCase{"FirstLevel", 200}, ResponseCase{"SecondLevel", 1000},
                                           ResponseCase{"ThirdLevel", 3000}, ResponseCase{"LargestLevel", 14000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PartitionedConvolution, AnImpulseGivesTheResponseFromTheFirstSample) {
    const std::vector<float> response = DecayingResponse(5000);
    std::vector<double> impulse(6000, 0.0);
    impulse[0] = 1.0;
    const std::vector<double> out = Partitioned(response, impulse, {64});
    EXPECT_FLOAT_EQ(static_cast<float>(out[0]), response[0]);
    for (std::size_t n = 0; n < response.size(); ++n) ASSERT_NEAR(out[n], response[n], 1e-6) << "frame " << n;
    for (std::size_t n = response.size(); n < out.size(); ++n) ASSERT_NEAR(out[n], 0.0, 1e-6) << "frame " << n;
}

TEST(PartitionedConvolution, ClearStartsAfreshToTheBit) {
    const std::vector<float> response = DecayingResponse(9000);
    const std::vector<double> signal = Signal(20000);
    PartitionedConvolver convolver(std::make_shared<const PartitionedResponse>(response));
    std::vector<double> played = signal;
    convolver.Process(played.data(), 12345);  // mid-way through every level's block
    convolver.Clear();
    std::vector<double> again = signal;
    convolver.Process(again.data(), static_cast<int>(again.size()));
    EXPECT_EQ(again, Partitioned(response, signal, {static_cast<int>(signal.size())}));
}

TEST(PartitionedConvolution, CopiedStateGoesOnAlike) {
    auto response = std::make_shared<const PartitionedResponse>(DecayingResponse(9000));
    const std::vector<double> signal = Signal(30000);
    PartitionedConvolver original(response), copy(response);
    std::vector<double> a = signal, b(signal.begin() + 10001, signal.end());
    original.Process(a.data(), 10001);
    copy.CopyStateFrom(original);
    original.Process(a.data() + 10001, static_cast<int>(a.size()) - 10001);
    copy.Process(b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(b, std::vector<double>(a.begin() + 10001, a.end()));
}

TEST(PartitionedConvolution, AnEmptyResponseGivesSilence) {
    std::vector<double> out = Partitioned({}, Signal(300), {64});
    for (double sample : out) ASSERT_EQ(sample, 0.0);
}

}  // namespace
