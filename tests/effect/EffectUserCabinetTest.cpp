// SPDX-License-Identifier: GPL-3.0-or-later
// The cabinet in the instance every format stands on: off, the amplifier
// alone and the state it always was; on with the user's response, the
// response convolved in without added delay; the response carried whole in
// the state, and a state whose cabinet is damaged refused with a reason.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "effect/CabinetResponses.h"
#include "effect/PreampInstance.h"
#include "effect/cabinet/FactoryCabinets.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kFrames = 512;
constexpr std::uint32_t kCabinet = ParameterNamed("Cabinet").id;
constexpr std::uint32_t kCabinetType = ParameterNamed("Cabinet Type").id;
constexpr std::uint32_t kCabinetLevel = ParameterNamed("Cabinet Level").id;
constexpr std::size_t kSettingsBytes = 260;

// A response that delays by two samples and halves: the cabinet's output is
// the amplifier's, moved and scaled, which nothing else would give.
UserCabinet DelayingCabinet(double rate = kRate) { return UserCabinet{"delay two.wav", rate, {{0.0f, 0.0f, 0.5f}}}; }

std::vector<float> Render(PreampInstance& instance, std::uint32_t blocks = 4) {
    const std::vector<float> input = PluckedSignal(kFrames * blocks, 0.5);
    std::vector<float> left(input.size()), right(input.size());
    for (std::uint32_t b = 0; b < blocks; ++b) {
        const float* in[2] = {input.data() + b * kFrames, input.data() + b * kFrames};
        float* out[2] = {left.data() + b * kFrames, right.data() + b * kFrames};
        instance.Process(in, out, kFrames);
    }
    return left;
}

void ChooseUserCabinet(PreampInstance& instance) {
    instance.PostParameterChange(kCabinet, 1);
    instance.PostParameterChange(kCabinetType, ParameterNamed("Cabinet Type").max);
}

TEST(UserCabinet, OffLeavesTheAmplifierAndItsStateAsTheyWere) {
    PreampInstance plain(kRate), withOne(kRate);
    // A user cabinet loaded but not switched on changes neither sound nor
    // settings; the state carries it, after the settings' 260 bytes.
    ASSERT_EQ(withOne.UseUserCabinet(DelayingCabinet()), "");
    plain.Activate();
    withOne.Activate();
    EXPECT_EQ(Render(plain), Render(withOne));
    const std::vector<unsigned char> state = plain.SaveState();
    ASSERT_EQ(state.size(), kSettingsBytes);
    const std::vector<unsigned char> carried = withOne.SaveState();
    ASSERT_GT(carried.size(), kSettingsBytes);
    EXPECT_TRUE(std::equal(state.begin(), state.end(), carried.begin()));
}

TEST(UserCabinet, PlaysTheResponseWithoutAddedDelayAtItsLevel) {
    PreampInstance dry(kRate), cabinet(kRate);
    ASSERT_EQ(cabinet.UseUserCabinet(DelayingCabinet()), "");
    ChooseUserCabinet(cabinet);
    cabinet.PostParameterChange(kCabinetLevel, 6);
    dry.Activate();
    cabinet.Activate();
    const std::vector<float> amplifier = Render(dry);
    const std::vector<float> result = Render(cabinet);
    EXPECT_EQ(cabinet.Latency(), dry.Latency());
    EXPECT_EQ(result[0], 0.0f);
    EXPECT_EQ(result[1], 0.0f);
    const double gain = 0.5 * std::pow(10.0, 6.0 / 20.0);
    for (std::size_t i = 2; i < result.size(); ++i)
        ASSERT_NEAR(result[i], gain * amplifier[i - 2], 1e-6 * (1 + std::fabs(amplifier[i - 2]))) << i;
}

TEST(UserCabinet, TheStateCarriesTheResponseToAnotherInstance) {
    PreampInstance saved(kRate);
    ASSERT_EQ(saved.UseUserCabinet(DelayingCabinet()), "");
    ChooseUserCabinet(saved);
    saved.Activate();
    const std::vector<unsigned char> state = saved.SaveState();

    // Restored before activation and while active: the same state and sound.
    PreampInstance before(kRate), after(kRate);
    ASSERT_EQ(before.LoadState(state.data(), state.size()), "");
    before.Activate();
    after.Activate();
    ASSERT_EQ(after.LoadState(state.data(), state.size()), "");
    EXPECT_EQ(before.SaveState(), state);
    EXPECT_EQ(after.SaveState(), state);
    const std::vector<float> sound = Render(saved);
    EXPECT_EQ(Render(before), sound);

    // A state without a cabinet takes the user's away again.
    PreampInstance plain(kRate);
    const std::vector<unsigned char> none = plain.SaveState();
    ASSERT_EQ(before.LoadState(none.data(), none.size()), "");
    EXPECT_EQ(before.SaveState(), none);
}

TEST(UserCabinet, AtAnotherRateTheResponseIsResampledAndKeptAsSaved) {
    PreampInstance saved(kRate);
    // A spread-out response, so that resampling has something to keep.
    UserCabinet cabinet{"room.wav", kRate, {std::vector<float>(480)}};
    for (std::size_t i = 0; i < cabinet.channels[0].size(); ++i)
        cabinet.channels[0][i] = static_cast<float>(std::exp(-0.01 * static_cast<double>(i)) * 0.2);
    ASSERT_EQ(saved.UseUserCabinet(cabinet), "");
    ChooseUserCabinet(saved);
    const std::vector<unsigned char> state = saved.SaveState();

    PreampInstance elsewhere(96000.0), dry(96000.0);
    ASSERT_EQ(elsewhere.LoadState(state.data(), state.size()), "");
    elsewhere.Activate();
    dry.Activate();
    const std::vector<float> result = Render(elsewhere), amplifier = Render(dry);
    EXPECT_EQ(elsewhere.Effect().Cabinet().UserProblem(), "");
    EXPECT_NE(result, amplifier);
    for (float sample : result) ASSERT_TRUE(std::isfinite(sample));
    // Saved again, it is the response as the user loaded it, not resampled.
    EXPECT_EQ(elsewhere.SaveState(), state);
}

// The cabinet's part of a state, as floats after the settings.
std::vector<unsigned char> StateWithCabinetValues(const std::vector<float>& values) {
    PreampInstance plain(kRate);
    std::vector<unsigned char> state = plain.SaveState();
    const std::size_t at = state.size();
    state.resize(at + values.size() * sizeof(float));
    std::memcpy(state.data() + at, values.data(), values.size() * sizeof(float));
    return state;
}

TEST(UserCabinet, ADamagedCabinetInAStateIsRefusedWithItsReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // marker, version, rate, channels, frames, name length, name, samples
    const struct {
        const char* what;
        std::vector<float> values;
        const char* reason;
    } cases[] = {
        {"cut short", {-2000, 1, 48000}, "cut short"},
        {"a later layout", {-2000, 2, 48000, 1, 1, 0, 0.5f}, "layout 2"},
        {"no rate", {-2000, 1, 0, 1, 1, 0, 0.5f}, "not a rate audio runs at"},
        {"three channels", {-2000, 1, 48000, 3, 1, 0, 0.5f, 0.5f, 0.5f}, "3 channels"},
        {"empty", {-2000, 1, 48000, 1, 0, 0}, "0 frames"},
        {"over ten seconds", {-2000, 1, 8000, 1, 80001, 0}, "more than 10 s"},
        {"fewer samples than it says", {-2000, 1, 48000, 1, 3, 0, 0.5f, 0.5f}, "were expected"},
        {"a sample more", {-2000, 1, 48000, 1, 1, 0, 0.5f, 0.5f}, "were expected"},
        {"a name byte out of range", {-2000, 1, 48000, 1, 1, 1, 300, 0.5f}, "not text"},
        {"a sample not a number", {-2000, 1, 48000, 1, 2, 0, 0.5f, nan}, "not a finite number"},
    };
    PreampInstance instance(kRate);
    ASSERT_EQ(instance.UseUserCabinet(DelayingCabinet()), "");
    instance.Activate();
    const std::vector<unsigned char> before = instance.SaveState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> state = StateWithCabinetValues(c.values);
        const std::string problem = instance.LoadState(state.data(), state.size());
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(instance.SaveState(), before);
    }
    // Values after the settings that do not begin as a cabinet are refused as
    // before there was one.
    const std::vector<unsigned char> longer = StateWithCabinetValues({0.5f});
    EXPECT_EQ(instance.LoadState(longer.data(), longer.size()), "state of 264 bytes where 260 were expected");
}

TEST(UserCabinet, AResponseThatCannotPlayIsRefusedWithItsReason) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        UserCabinet cabinet;
        const char* reason;
    } cases[] = {
        {"empty", {"a.wav", kRate, {{}}}, "empty"},
        {"no channel", {"a.wav", kRate, {}}, "0 channels"},
        {"channels of two lengths", {"a.wav", kRate, {{1.0f}, {1.0f, 0.5f}}}, "differ in length"},
        {"over ten seconds", {"a.wav", 8000, {std::vector<float>(80001, 0.1f)}}, "longer than 10 s"},
        {"not finite", {"a.wav", kRate, {{1.0f, infinity}}}, "not a finite number (frame 1)"},
        {"no rate", {"a.wav", 0, {{1.0f}}}, "sample rate 0 Hz"},
    };
    PreampInstance instance(kRate);
    const std::vector<unsigned char> before = instance.SaveState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = instance.UseUserCabinet(c.cabinet);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(instance.SaveState(), before);
    }
}

TEST(FactoryCabinetChoice, TheOptionsNameTheFactoryBankInItsOrderThenUser) {
    const std::span<const FactoryCabinet> bank = FactoryCabinetBank();
    ASSERT_EQ(bank.size(), static_cast<std::size_t>(UserCabinetOption));
    for (std::size_t i = 0; i < bank.size(); ++i) EXPECT_EQ(CabinetTypeOptions[i], bank[i].name) << i;
    EXPECT_EQ(CabinetTypeOptions[bank.size()], "User");
}

// Each factory option plays its own response, without added delay: the
// amplifier's impulse through it is the response (at the Output's gain),
// from the same sample on.
TEST(FactoryCabinetChoice, EachOptionPlaysItsResponse) {
    PreampInstance dry(kRate);
    dry.Activate();
    const std::vector<float> amplifier = Render(dry);
    for (int option = 0; option < UserCabinetOption; ++option) {
        SCOPED_TRACE(CabinetTypeOptions[static_cast<std::size_t>(option)]);
        PreampInstance cabinet(kRate);
        cabinet.PostParameterChange(kCabinet, 1);
        cabinet.PostParameterChange(kCabinetType, option);
        cabinet.Activate();
        const std::vector<float> result = Render(cabinet);
        // The convolution of the amplifier's output with the response, by hand.
        const std::vector<float> response = FactoryCabinetAtRate(option, kRate).left;
        ASSERT_FALSE(response.empty());
        for (std::size_t i : {std::size_t{0}, std::size_t{100}, std::size_t{1000}, result.size() - 1}) {
            double expected = 0;
            for (std::size_t k = 0; k <= i && k < response.size(); ++k) expected += response[k] * amplifier[i - k];
            EXPECT_NEAR(result[i], expected, 1e-4) << i;
        }
    }
}

}  // namespace
