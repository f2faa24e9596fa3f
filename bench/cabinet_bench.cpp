// SPDX-License-Identifier: GPL-3.0-or-later
// What grombler-render's cabinet (--ir) costs next to the preamp it follows:
// a 0.5 s impulse response at 48 kHz on one channel (a mono DI renders to a
// mono file) and on two, against the preamp at 8x oversampling with 9 (its
// default) and 10 stages, all in blocks of 512. The "realtime" counters are
// seconds of audio per second of CPU; the cabinet is to run at least ten
// times as fast as the preamp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Convolver.h"
#include "HostedEffect.h"
#include "TestSignals.h"

namespace {

constexpr float kSampleRate = 48000;
constexpr int kBlock = 512;

void SetRealtimeCounter(benchmark::State& state) {
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kSampleRate, benchmark::Counter::kIsRate);
}

void Preamp8x(benchmark::State& state) {
    HostedEffect host(kSampleRate, kBlock);
    host.setParameter(9, 1.0f);  // 8x
    host.setParameter(3, static_cast<float>(state.range(0) - 5) / 5);
    std::vector<float> left = PluckedSignal(kBlock, 0.8), right = left;
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        host.process(inputs, outputs, kBlock);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

// Arguments: channels, and whether they differ (a stereo source) or not (a
// mono preamp's two outputs, whose repeated work the cabinet skips).
void CabinetHalfSecond(benchmark::State& state) {
    std::vector<float> response(static_cast<std::size_t>(kSampleRate / 2));
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] =
            static_cast<float>(std::sin(0.37 * static_cast<double>(i)) * std::exp(-8.0 * i / response.size()));
    }
    const int channels = static_cast<int>(state.range(0));
    const bool differ = state.range(1) != 0;
    Convolver cabinet({response}, channels);
    const std::vector<float> signal = PluckedSignal(kBlock, 0.8);
    std::vector<double> block(static_cast<std::size_t>(kBlock) * channels);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) {
            for (int c = 0; c < channels; ++c) {
                const float sample = signal[static_cast<std::size_t>(i)];
                block[static_cast<std::size_t>(i * channels + c)] = differ && c > 0 ? -0.5f * sample : sample;
            }
        }
        cabinet.process(block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

BENCHMARK(Preamp8x)->ArgName("stages")->Arg(9)->Arg(10);
BENCHMARK(CabinetHalfSecond)->ArgNames({"channels", "differ"})->Args({1, 0})->Args({2, 0})->Args({2, 1});

}  // namespace

BENCHMARK_MAIN();
