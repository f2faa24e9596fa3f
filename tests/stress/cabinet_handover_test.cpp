// The cabinet stage's handover under threads: a control thread handing
// responses over (and none) and reclaiming while the audio thread plays and
// resets. Meant for the thread-sanitizer preset, which watches the handover;
// every block also comes out finite and bounded.
#include "effect/cabinet/CabinetStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 48000;

std::vector<float> Response(std::size_t length, double frequency) {
    std::vector<float> response(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i);
        response[i] = 0.2f * static_cast<float>(std::cos(6.283 * frequency * t / kRate) * std::exp(-t / 400.0));
    }
    return response;
}

TEST(CabinetStageThreads, ResponsesHandedOverWhilePlaying) {
    CabinetStage stage;
    std::atomic<bool> playing{true};
    std::thread control([&] {
        for (int i = 0; playing.load(); ++i) {
            stage.Use(i % 3 == 2 ? std::vector<float>{} : Response(2000 + 500 * (i % 4), 400.0 + 100 * (i % 20)),
                      kRate);
            stage.Reclaim();
            std::this_thread::yield();
        }
        stage.Reclaim();
    });
    std::vector<double> left(64), right(64);
    bool bounded = true;
    for (int block = 0; block < 3000; ++block) {
        for (std::size_t i = 0; i < 64; ++i) left[i] = right[i] = 0.5 * std::sin(0.01 * (64.0 * block + i));
        stage.Process(left.data(), right.data(), 64);
        if (block % 700 == 699) stage.Clear();
        for (double sample : left) bounded = bounded && std::isfinite(sample) && std::abs(sample) < 100;
    }
    playing = false;
    control.join();
    EXPECT_TRUE(bounded);
}

}  // namespace
