// SPDX-License-Identifier: GPL-3.0-or-later
// The cabinet chosen from every side at once, as hosts do: the audio thread
// switching Cabinet and Cabinet Type at frames within its blocks while a
// control thread loads user cabinets and saves states (which may run beside
// the audio thread; a restore may not), and the
// choice's own thread settles each switch. Meant for the thread-sanitizer
// preset; elsewhere it checks that the sound stays finite and every save whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "effect/CabinetResponses.h"
#include "effect/PreampInstance.h"

namespace {

constexpr std::uint32_t kFrames = 128;
constexpr int kBlocks = 600;

TEST(CabinetChoiceStress, SwitchesInBlocksBesideLoadsAndSavesStayWhole) {
    PreampInstance instance(48000.0);
    instance.Activate();
    std::atomic<bool> done{false};
    std::thread control([&] {
        for (int round = 0; !done.load(); ++round) {
            UserCabinet cabinet{"round.wav",
                                round % 2 == 0 ? 48000.0 : 44100.0,
                                {std::vector<float>(64 + static_cast<std::size_t>(round % 7) * 100, 0.01f)}};
            EXPECT_EQ(instance.UseUserCabinet(cabinet), "");
            const std::vector<unsigned char> state = instance.SaveState();
            ASSERT_GE(state.size(), 260u);
            std::this_thread::yield();
        }
    });
    std::vector<float> input(kFrames, 0.25f), left(kFrames), right(kFrames);
    const float* in[2] = {input.data(), input.data()};
    float* out[2] = {left.data(), right.data()};
    for (int block = 0; block < kBlocks; ++block) {
        const TimedParameterChange changes[] = {
            {ParameterNamed("Cabinet").id, static_cast<double>(block % 5 != 0), 0},
            {ParameterNamed("Cabinet Type").id, static_cast<double>(block % (UserCabinetOption + 1)), 17},
        };
        instance.Process(in, out, kFrames, changes);
        for (float sample : left) ASSERT_TRUE(std::isfinite(sample)) << "block " << block;
    }
    done.store(true);
    control.join();
}

}  // namespace
