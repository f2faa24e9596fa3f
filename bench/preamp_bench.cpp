// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the preamp runs: the plug-in driven like a host drives it (stereo,
// 48 kHz, through processReplacing) against a plain scalar loop of the same
// formulas with nothing around it, the floor for a per-frame design, in one
// run. The "realtime" counter is seconds of audio per second of CPU.
//
//   build/linux/bench/preamp_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <vector>

#include "HostedEffect.h"
#include "TestSignals.h"
#include "reference/FlushDenormalsScope.h"
#include "reference/PreampReference.h"

namespace {

constexpr float kSampleRate = 48000;
// Host block sizes: small (low-latency hosts), common, large (offline rendering).
constexpr int kBlockSizes[] = {32, 512, 4096};

// Arguments: oversampling setting 0..3, number of stages 5..10, block size.
int BlockOf(const benchmark::State& state) { return static_cast<int>(state.range(2)); }

void SetRealtimeCounter(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BlockOf(state) / kSampleRate, benchmark::Counter::kIsRate);
}

// The hosted plug-in; with a stage kernel given, that one instead of the widest.
void RunPlugin(benchmark::State& state, OversampledKernel kernel) {
    const int block = BlockOf(state);
    HostedEffect host(kSampleRate, block);
    // Normalised parameters: Oversample is the tenth, 0..3 in thirds; Stages the fourth, 5..10 in fifths.
    host.setParameter(9, static_cast<float>(state.range(0)) / 3);
    host.setParameter(3, static_cast<float>(state.range(1) - 5) / 5);
    if (kernel != nullptr) host.effect().UseOversampledKernel(kernel);
    // A plucked note peaking at 0.8 of full scale.
    std::vector<float> left = PluckedSignal(static_cast<size_t>(block), 0.8), right = left;
    std::vector<float> outLeft(left.size()), outRight(left.size());
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        host.process(inputs, outputs, block);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

void Plugin(benchmark::State& state) { RunPlugin(state, nullptr); }

// The baseline kernel every x86 CPU has, for machines without wider vectors.
void PluginSse2(benchmark::State& state) { RunPlugin(state, AvailableOversampledKernels().front().kernel); }

void PlainLoop(benchmark::State& state) {
    const int block = BlockOf(state);
    preamp_reference::Controls controls;
    controls.oversample = static_cast<double>(state.range(0));
    controls.stages = static_cast<double>(state.range(1));
    const preamp_reference::Design design = preamp_reference::MakeDesign(controls, kSampleRate);
    preamp_reference::ChainState chain;
    std::vector<float> left = PluckedSignal(static_cast<size_t>(block), 0.8), right = left;
    std::vector<float> outLeft(left.size()), outRight(left.size());
    for (auto _ : state) {
        // The same per-call floating-point mode the plug-in's bridge sets.
        preamp_reference::FlushDenormalsScope mode;
        for (int i = 0; i < block; ++i) {
            float out = static_cast<float>(preamp_reference::ProcessFrame(design, chain, left[i]));
            outLeft[i] = out;
            outRight[i] = out;
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

void EverySetting(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"oversample", "stages", "block"});
    for (int block : kBlockSizes)
        for (int oversample = 0; oversample < 4; ++oversample)
            for (int stages : {5, 10}) bench->Args({oversample, stages, block});
}

void CommonBlock(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"oversample", "stages", "block"});
    // The block size most hosts use.
    constexpr int kCommonBlock = 512;
    for (int oversample = 0; oversample < 4; ++oversample)
        for (int stages : {5, 10}) bench->Args({oversample, stages, kCommonBlock});
}

BENCHMARK(Plugin)->Apply(EverySetting);
BENCHMARK(PlainLoop)->Apply(EverySetting);
BENCHMARK(PluginSse2)->Apply(CommonBlock);

}  // namespace

BENCHMARK_MAIN();
