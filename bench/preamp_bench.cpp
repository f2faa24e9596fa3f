// How fast the preamp runs: the plug-in driven like a host drives it (stereo,
// 48 kHz, blocks of 512 through processReplacing) against a plain scalar loop
// of the same formulas with nothing around it, the floor for a per-frame
// design. The "realtime" counter is seconds of audio per second of CPU.
#include <benchmark/benchmark.h>

#include <vector>

#include "HostedEffect.h"
#include "TestSignals.h"
#include "reference/FlushDenormalsScope.h"
#include "reference/PreampReference.h"

namespace {

constexpr float kSampleRate = 48000;
constexpr int kBlock = 512;

// Arguments: oversampling setting 0..3, number of stages 5..10.
void SetRealtimeCounter(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kSampleRate, benchmark::Counter::kIsRate);
}

void Plugin(benchmark::State& state) {
    HostedEffect host(kSampleRate, kBlock);
    host.setParameter(9, static_cast<float>(state.range(0)) / 3);
    host.setParameter(3, static_cast<float>(state.range(1) - 5) / 5);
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

void PlainLoop(benchmark::State& state) {
    preamp_reference::Controls controls;
    controls.oversample = static_cast<double>(state.range(0));
    controls.stages = static_cast<double>(state.range(1));
    const preamp_reference::Design design = preamp_reference::MakeDesign(controls, kSampleRate);
    preamp_reference::ChainState chain;
    std::vector<float> left = PluckedSignal(kBlock, 0.8), right = left;
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    for (auto _ : state) {
        // The same per-call floating-point mode the plug-in's bridge sets.
        preamp_reference::FlushDenormalsScope mode;
        for (int i = 0; i < kBlock; ++i) {
            float out = static_cast<float>(preamp_reference::ProcessFrame(design, chain, left[i]));
            outLeft[i] = out;
            outRight[i] = out;
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetRealtimeCounter(state);
}

void Settings(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"oversample", "stages"});
    for (int oversample = 0; oversample < 4; ++oversample)
        for (int stages : {5, 10}) bench->Args({oversample, stages});
}

BENCHMARK(Plugin)->Apply(Settings);
BENCHMARK(PlainLoop)->Apply(Settings);

}  // namespace

BENCHMARK_MAIN();
