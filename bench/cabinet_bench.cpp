// What the cabinet stage costs next to the preamp it follows, in one run: the
// preamp at 8x oversampling with 10 stages, and the cabinet (both channels of
// a mono preamp, so one convolution) with responses of 0.1, 0.5 and 2 s, in
// host blocks of 32, 64 and 512 frames at 48 kHz. The "realtime" counters
// are seconds of audio per second of CPU. A 0.5 s response in blocks of 64
// is to cost at most four times what the preamp does in the same blocks.
// CabinetCostliestBlock shows how uneven the cost is: the block that
// completes the largest partitions, as a share of a 64-frame block's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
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
std::vector<float> Response(std::int64_t milliseconds) {
    std::vector<float> response(static_cast<std::size_t>(kSampleRate * static_cast<float>(milliseconds) / 1000));
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] =
            static_cast<float>(std::sin(0.37 * static_cast<double>(i)) * std::exp(-8.0 * i / response.size()));
    }
    return response;
}

void Cabinet(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const std::vector<float> response = Response(state.range(1));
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

// Arguments: response in milliseconds. Each iteration plays one period of
// the largest partition in blocks of 64; each block's time is the least seen
// at its place in the period, and the counter is the largest of those.
void CabinetCostliestBlock(benchmark::State& state) {
    constexpr int kBlock = 64;
    constexpr int kPositions = PartitionedResponse::kLargestPartition / kBlock;
    CabinetStage cabinet;
    cabinet.Use(Response(state.range(0)), kSampleRate);
    std::vector<double> left(kBlock, 0.25), right(kBlock, 0.25);
    std::vector<double> least(kPositions, std::numeric_limits<double>::max());
    for (auto _ : state) {
        for (int position = 0; position < kPositions; ++position) {
            std::fill(left.begin(), left.end(), 0.25);
            std::fill(right.begin(), right.end(), 0.25);
            const auto start = std::chrono::steady_clock::now();
            cabinet.Process(left.data(), right.data(), kBlock);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            least[static_cast<std::size_t>(position)] = std::min(least[static_cast<std::size_t>(position)], seconds);
        }
    }
    state.counters["costliest_share"] = *std::max_element(least.begin(), least.end()) / (kBlock / kSampleRate);
}

BENCHMARK(Preamp8x10)->ArgName("block")->Arg(32)->Arg(64)->Arg(512);
BENCHMARK(Cabinet)
    ->ArgNames({"block", "ms", "differ"})
    ->ArgsProduct({{32, 64, 512}, {100, 500, 2000}, {0}})
    ->Args({64, 500, 1});
BENCHMARK(CabinetCostliestBlock)->ArgName("ms")->Arg(500)->Arg(2000)->Arg(10000)->Arg(29000);

}  // namespace

BENCHMARK_MAIN();
