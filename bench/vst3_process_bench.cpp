// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 process call beside the VST 2.x one: both built modules loaded
// as a host loads them, the preamp at 8x and 10 stages, stereo 48 kHz
// blocks of 512, one run side by side. The "realtime" counter is seconds of
// audio per second of CPU.
//
//   build/linux/bench/vst3_process_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <vector>

#include "TestSignals.h"
#include "Vst2Reference.h"
#include "Vst3Host.h"

namespace {

constexpr double kSampleRate = 48000;
constexpr int kBlock = 512;
// Normalised: Oversample 8x, Stages 10.
constexpr float kOversample8x = 1.0f;
constexpr float kStages10 = 1.0f;

struct Buffers {
    std::vector<float> left = PluckedSignal(kBlock, 0.8), right = left;
    std::vector<float> outLeft = std::vector<float>(kBlock), outRight = std::vector<float>(kBlock);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

void SetRealtimeCounter(benchmark::State& state) {
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kSampleRate, benchmark::Counter::kIsRate);
}

void Vst2Process(benchmark::State& state) {
    Vst2Reference plugin;
    if (!plugin.created()) return state.SkipWithError("the VST 2.x library did not load");
    plugin.effect().start(static_cast<float>(kSampleRate), kBlock);
    plugin.effect().setParameter(9, kOversample8x);
    plugin.effect().setParameter(3, kStages10);
    Buffers buffers;
    for (auto _ : state) {
        plugin.effect().process(buffers.inputs, buffers.outputs, kBlock);
        benchmark::DoNotOptimize(buffers.outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

void Vst3Process(benchmark::State& state) {
    vst3host::Module module(GROMBLER_VST3_MODULE);
    vst3host::Instance plugin(module.factory);
    if (!plugin.initialized || !plugin.start(kSampleRate, kBlock, vst3::kSample32))
        return state.SkipWithError("the VST3 module did not start");
    vst3host::ParamChanges settings;
    settings.add(9, 0, kOversample8x);
    settings.add(3, 0, kStages10);
    Buffers buffers;
    plugin.process(buffers.inputs, buffers.outputs, kBlock, &settings);
    // As hosts do between automation changes: an empty change list each block.
    vst3host::ParamChanges none;
    for (auto _ : state) {
        plugin.process(buffers.inputs, buffers.outputs, kBlock, &none);
        benchmark::DoNotOptimize(buffers.outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

BENCHMARK(Vst2Process);
BENCHMARK(Vst3Process);

}  // namespace

BENCHMARK_MAIN();
