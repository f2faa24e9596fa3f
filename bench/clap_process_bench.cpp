// SPDX-License-Identifier: GPL-3.0-or-later
// What one process call costs in the CLAP build against the VST 2.x build,
// both loaded from their built libraries as a host loads them and driven the
// same way (stereo, 48 kHz, the same signal and settings). The "realtime"
// counter is seconds of audio per second of CPU.
//
//   build/linux/bench/clap_process_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "ClapTestHost.h"
#include "HostedInstance.h"
#include "PluginLibrary.h"
#include "TestSignals.h"

namespace {

constexpr float SampleRate = 48000;

// Arguments: oversampling setting 0..3, number of stages 5..10, block size.
int BlockOf(const benchmark::State& state) { return static_cast<int>(state.range(2)); }

void SetRealtimeCounter(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BlockOf(state) / SampleRate, benchmark::Counter::kIsRate);
}

void Vst2Build(benchmark::State& state) {
    const int block = BlockOf(state);
    PluginLibrary library(GROMBLER_VST2_PATH);
    HostedInstance host(library.entry("VSTPluginMain"));
    if (!host.created()) {
        state.SkipWithError("no VST 2.x instance");
        return;
    }
    host.start(SampleRate, block);
    // Normalised parameters: Oversample is the tenth, 0..3 in thirds; Stages the fourth, 5..10 in fifths.
    host.setParameter(9, static_cast<float>(state.range(0)) / 3);
    host.setParameter(3, static_cast<float>(state.range(1) - 5) / 5);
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

void ClapBuild(benchmark::State& state) {
    const int block = BlockOf(state);
    const ClapLibrary library(GROMBLER_CLAP_PATH);
    ClapTestHost host;
    ClapTestInstance instance(library, host);
    if (!instance.Valid()) {
        state.SkipWithError("no CLAP instance");
        return;
    }
    // Plain values: the oversampling setting and the number of stages.
    instance.Flush({{0, 9, static_cast<double>(state.range(0))}, {0, 3, static_cast<double>(state.range(1))}});
    instance.Activate(SampleRate, static_cast<std::uint32_t>(block));
    std::vector<float> left = PluckedSignal(static_cast<size_t>(block), 0.8), right = left;
    std::vector<float> outLeft(left.size()), outRight(left.size());
    const float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        instance.Process(inputs, outputs, static_cast<std::uint32_t>(block));
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

void Settings(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"oversample", "stages", "block"});
    for (int block : {32, 512})
        for (int oversample : {0, 3}) bench->Args({oversample, 10, block});
}

BENCHMARK(Vst2Build)->Apply(Settings);
BENCHMARK(ClapBuild)->Apply(Settings);

}  // namespace

BENCHMARK_MAIN();
