// The cabinet stage as the plug-ins drive it: untouched without a cabinet,
// the response from the first sample, a switch that only crossfades, a
// reset to the bit, and one convolution for a mono preamp's equal channels.
#include "effect/cabinet/CabinetStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kRate = 48000;

std::vector<float> Response(std::size_t length, double frequency, float gain) {
    std::vector<float> response(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i);
        response[i] =
            gain * static_cast<float>(std::cos(2 * std::numbers::pi * frequency * t / kRate) * std::exp(-t / 400.0));
    }
    return response;
}

std::vector<double> Sine(std::size_t length, double frequency, double phase = 0) {
    std::vector<double> signal(length);
    for (std::size_t i = 0; i < length; ++i)
        signal[i] = 0.5 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / kRate + phase);
    return signal;
}

// Both channels through the stage in blocks of `block`; calls `between(n)`
// before the block starting at frame n.
template <typename Between>
void Play(CabinetStage& stage, std::vector<double>& left, std::vector<double>& right, int block, Between between) {
    for (std::size_t n = 0; n < left.size(); n += static_cast<std::size_t>(block)) {
        between(n);
        const int frames = static_cast<int>(std::min<std::size_t>(block, left.size() - n));
        stage.Process(left.data() + n, right.data() + n, frames);
    }
}

void Play(CabinetStage& stage, std::vector<double>& left, std::vector<double>& right, int block) {
    Play(stage, left, right, block, [](std::size_t) {});
}

double LargestStep(const std::vector<double>& signal, std::size_t from, std::size_t to) {
    double step = 0;
    for (std::size_t n = from + 1; n < to; ++n) step = std::max(step, std::abs(signal[n] - signal[n - 1]));
    return step;
}

TEST(CabinetStage, WithoutACabinetTheSignalPassesUntouched) {
    CabinetStage stage;
    std::vector<double> left = Sine(1000, 440), right = Sine(1000, 330);
    const std::vector<double> l = left, r = right;
    Play(stage, left, right, 64);
    EXPECT_EQ(left, l);
    EXPECT_EQ(right, r);
    // A cabinet taken away again: after the crossfade, the dry signal exactly.
    stage.Use(Response(500, 1000, 0.1f), kRate);
    Play(stage, left, right, 64);
    stage.Use({}, kRate);
    std::vector<double> dryLeft = Sine(4000, 440), dryRight = dryLeft;
    Play(stage, dryLeft, dryRight, 64);
    const std::vector<double> expected = Sine(4000, 440);
    EXPECT_EQ(std::vector<double>(dryLeft.begin() + 1000, dryLeft.end()),
              std::vector<double>(expected.begin() + 1000, expected.end()));
}

TEST(CabinetStage, AnImpulseComesOutAsTheResponseAtOnce) {
    for (int block : {1, 32, 64, 512, 4096}) {
        CabinetStage stage;
        const std::vector<float> response = Response(3000, 800, 0.7f);
        stage.Use(response, kRate);
        std::vector<double> left(8192, 0.0), right(8192, 0.0);
        left[0] = right[0] = 1.0;
        Play(stage, left, right, block);
        for (std::size_t n = 0; n < response.size(); ++n) {
            ASSERT_NEAR(left[n], response[n], 1e-6) << "block " << block << ", frame " << n;
            ASSERT_EQ(right[n], left[n]) << "block " << block << ", frame " << n;
        }
    }
}

// A switch from one response to another while a note plays: before the
// switch the old response's output to the bit, after the crossfade the new
// one alone, and in between no step larger than the two outputs' own steps
// and the crossfade's gain step across their difference.
TEST(CabinetStage, ASwitchWhilePlayingOnlyCrossfades) {
    const std::vector<float> a = Response(2400, 900, 0.2f), b = Response(2400, 2500, -0.15f);
    const std::size_t length = 24000, switchAt = 9600;
    const int block = 64;
    const std::vector<double> note = Sine(length, 220);
    const auto fadeFrames = static_cast<std::size_t>(std::lround(CabinetStage::FadeSeconds * kRate));

    auto through = [&](const std::vector<float>& response) {
        CabinetStage stage;
        stage.Use(response, kRate);
        std::vector<double> left = note, right = note;
        Play(stage, left, right, block);
        return left;
    };
    const std::vector<double> onA = through(a), onB = through(b);

    CabinetStage stage;
    stage.Use(a, kRate);
    std::vector<double> left = note, right = note;
    Play(stage, left, right, block, [&](std::size_t n) {
        if (n == switchAt) stage.Use(b, kRate);
    });

    EXPECT_EQ(std::vector<double>(left.begin(), left.begin() + switchAt),
              std::vector<double>(onA.begin(), onA.begin() + switchAt));
    double difference = 0;
    for (std::size_t n = switchAt; n < switchAt + fadeFrames; ++n)
        difference = std::max(difference, std::abs(onA[n] - onB[n]) + std::abs(left[n] - onB[n]));
    const double gainStep = std::numbers::pi / 2 / static_cast<double>(fadeFrames + 1);
    const double allowed = std::max(LargestStep(onA, switchAt - 1, switchAt + fadeFrames),
                                    LargestStep(onB, switchAt - 1, switchAt + fadeFrames + b.size())) +
                           gainStep * difference;
    EXPECT_LE(LargestStep(left, switchAt - 1, switchAt + fadeFrames + 1), allowed);
    // Once the new response's own past fills (its length after the switch),
    // the new response's output alone.
    for (std::size_t n = switchAt + fadeFrames + b.size(); n < length; ++n)
        ASSERT_NEAR(left[n], onB[n], 1e-6) << "frame " << n;
    EXPECT_EQ(right, left);
}

TEST(CabinetStage, ResponsesHandedOverBeforeTheAudioThreadTookThemLeaveTheLastOne) {
    CabinetStage stage;
    stage.Use(Response(300, 500, 1.0f), kRate);
    stage.Use(Response(300, 700, 1.0f), kRate);
    const std::vector<float> last = Response(300, 1100, 0.5f);
    stage.Use(last, kRate);
    std::vector<double> left(400, 0.0), right(400, 0.0);
    left[0] = right[0] = 1.0;
    Play(stage, left, right, 100);
    for (std::size_t n = 0; n < last.size(); ++n) ASSERT_NEAR(left[n], last[n], 1e-6) << "frame " << n;
}

TEST(CabinetStage, ClearGivesAFreshStartToTheBit) {
    const std::vector<float> response = Response(6000, 1300, 0.3f);
    const std::vector<double> note = Sine(20000, 196);
    CabinetStage fresh;
    fresh.Use(response, kRate);
    std::vector<double> expectedLeft = note, expectedRight = note;
    Play(fresh, expectedLeft, expectedRight, 64);

    CabinetStage stage;
    stage.Use(Response(6000, 3000, 0.3f), kRate);
    std::vector<double> left = Sine(7777, 300), right = Sine(7777, 301);
    Play(stage, left, right, 100);
    stage.Use(response, kRate);  // waiting when the reset comes: taken whole
    stage.Clear();
    left = note;
    right = note;
    Play(stage, left, right, 64);
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(right, expectedRight);
}

// Equal channels share one convolution until they part; from then on each
// is its own channel's convolution, with the shared past carried over.
TEST(CabinetStage, EqualChannelsThatPartGoOnAsTwoChannels) {
    const std::vector<float> response = Response(5000, 700, 0.4f);
    const std::size_t length = 16000, parting = 6000;
    std::vector<double> left = Sine(length, 200), right = left;
    const std::vector<double> other = Sine(length, 330, 1.0);
    std::copy(other.begin() + parting, other.end(), right.begin() + parting);
    const std::vector<double> inLeft = left, inRight = right;

    CabinetStage stage;
    stage.Use(response, kRate);
    Play(stage, left, right, 128);

    auto alone = [&](std::vector<double> signal) {
        CabinetStage single;
        single.Use(response, kRate);
        std::vector<double> copy = signal;
        Play(single, signal, copy, 128);
        return signal;
    };
    EXPECT_EQ(left, alone(inLeft));
    const std::vector<double> expectedRight = alone(inRight);
    for (std::size_t n = 0; n < length; ++n) ASSERT_NEAR(right[n], expectedRight[n], 1e-9) << "frame " << n;
}

TEST(CabinetStage, AStereoResponseGivesEachChannelItsOwn) {
    const std::vector<float> leftResponse = Response(700, 600, 0.5f), rightResponse = Response(900, 1500, -0.5f);
    CabinetStage stage;
    stage.Use(leftResponse, rightResponse, kRate);
    std::vector<double> left(1000, 0.0), right(1000, 0.0);
    left[0] = right[0] = 1.0;
    Play(stage, left, right, 64);
    for (std::size_t n = 0; n < 700; ++n) ASSERT_NEAR(left[n], leftResponse[n], 1e-6) << "frame " << n;
    for (std::size_t n = 0; n < 900; ++n) ASSERT_NEAR(right[n], rightResponse[n], 1e-6) << "frame " << n;
}

}  // namespace
