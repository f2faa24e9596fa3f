// What the cabinet stage costs next to the preamp it follows, in one run: the
// preamp at 8x oversampling with 10 stages, and the cabinet (both channels of
// a mono preamp, so one convolution) with responses of 0.1, 0.5 and 2 s, in
// host blocks of 32, 64 and 512 frames at 48 kHz. The "realtime" counters
// are seconds of audio per second of CPU. A 0.5 s response in blocks of 64
// is to cost at most four times what the preamp does in the same blocks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "HostedEffect.h"
#include "TestSignals.h"
#include "effect/cabinet/CabinetStage.h"

namespace {

constexpr float kSampleRate = 48000;

void SetRealtimeCounter(benchmark::State& state, int block) {
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block / kSampleRate, benchmark::Counter::kIsRate);
}

// Arguments: block.
void Preamp8x10(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    HostedEffect host(kSampleRate, block);
    host.setParameter(9, 1.0f);  // 8x
    host.setParameter(3, 1.0f);  // 10 stages
    std::vector<float> left = PluckedSignal(static_cast<std::size_t>(block), 0.8), right = left;
    std::vector<float> outLeft(static_cast<std::size_t>(block)), outRight(static_cast<std::size_t>(block));
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        host.process(inputs, outputs, block);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state, block);
}

// Arguments: block, response in milliseconds, and whether the channels
// differ (a stereo response or source: two convolutions) or not.
void Cabinet(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    std::vector<float> response(static_cast<std::size_t>(kSampleRate * static_cast<float>(state.range(1)) / 1000));
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] =
            static_cast<float>(std::sin(0.37 * static_cast<double>(i)) * std::exp(-8.0 * i / response.size()));
    }
    CabinetStage cabinet;
    cabinet.Use(response, kSampleRate);
    const std::vector<float> signal = PluckedSignal(static_cast<std::size_t>(block), 0.8);
    const bool differ = state.range(2) != 0;
    std::vector<double> left(signal.begin(), signal.end()), right = left;
    for (auto _ : state) {
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = signal[i];
            right[i] = differ ? -0.5 * signal[i] : signal[i];
        }
        cabinet.Process(left.data(), right.data(), block);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state, block);
}

BENCHMARK(Preamp8x10)->ArgName("block")->Arg(32)->Arg(64)->Arg(512);
BENCHMARK(Cabinet)
    ->ArgNames({"block", "ms", "differ"})
    ->ArgsProduct({{32, 64, 512}, {100, 500, 2000}, {0}})
    ->Args({64, 500, 1});

}  // namespace

BENCHMARK_MAIN();
