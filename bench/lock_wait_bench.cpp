// SPDX-License-Identifier: GPL-3.0-or-later
// How long the audio thread waits for the instance lock while a user-interface
// thread redraws the editor as fast as it can (with a knob drag under way):
// the lock is held only while the drawing section records, never while the
// recording is painted, so the wait stays short. Reported as counters in
// microseconds: max_wait_us and p99_wait_us (target: under 200), with the
// drawing passes the other thread made meanwhile. redraw:0 is the same
// processing with no editor, for comparison.
#include "../tests/stress/HostedPlugin.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Redraws the open editor without pause until told to stop, dragging a knob
// up and down meanwhile.
class ContinuousRedraw {
public:
    explicit ContinuousRedraw(HostedPlugin& plugin) : plugin(plugin), thread([this] { run(); }) {
        while (!opened && !failed) std::this_thread::yield();
    }
    ~ContinuousRedraw() {
        stop = true;
        thread.join();
    }

    long drawingPasses() const { return passes; }
    bool running() const { return opened; }

private:
    void run() {
        if (plugin.dispatch(vst2::effEditOpen) != 1) {
            failed = true;
            return;
        }
        CFrame* frame = plugin.editor().getFrame();
        opened = true;
        frame->mouseDown(CPoint(100, 150), kLButton);
        for (long pass = 0; !stop; ++pass) {
            frame->mouseMoved(CPoint(100, 150 - static_cast<double>(pass % 100)), kLButton);
            frame->invalid();
            plugin.dispatch(vst2::effEditIdle);
            ++passes;
        }
        frame->mouseUp(CPoint(100, 150), kLButton);
        plugin.dispatch(vst2::effEditClose);
    }

    HostedPlugin& plugin;
    std::atomic<bool> stop{false};
    std::atomic<bool> opened{false};
    std::atomic<bool> failed{false};
    std::atomic<long> passes{0};
    std::thread thread;
};

void AudioLockWait(benchmark::State& state) {
    const auto frames = static_cast<int>(state.range(0));
    const bool redraw = state.range(1) != 0;
    HostedPlugin plugin;
    plugin.start(44100.0f, frames);
    StereoBuffers<float> buffers(static_cast<std::size_t>(frames));
    NoiseSource noise(5);
    FillWithNoise(buffers.inputLeft, noise);
    FillWithNoise(buffers.inputRight, noise);

    std::vector<double> waits;
    waits.reserve(1 << 20);
    std::unique_ptr<ContinuousRedraw> editor;
    if (redraw) {
        editor = std::make_unique<ContinuousRedraw>(plugin);
        if (!editor->running()) {
            state.SkipWithError("the editor did not open");
            return;
        }
    }
    std::recursive_mutex& lock = plugin.adapter().RuntimeMutex();
    for (auto _ : state) {
        const Clock::time_point asked = Clock::now();
        std::unique_lock held(lock);
        const Clock::time_point got = Clock::now();
        // The block takes the same (recursive) lock again at once.
        plugin.process(buffers.inputs(), buffers.outputs(), frames);
        held.unlock();
        waits.push_back(std::chrono::duration<double, std::micro>(got - asked).count());
    }
    const long passes = editor ? editor->drawingPasses() : 0;
    editor.reset();

    std::sort(waits.begin(), waits.end());
    const auto p99 = static_cast<std::size_t>(static_cast<double>(waits.size() - 1) * 0.99);
    state.counters["max_wait_us"] = waits.empty() ? 0.0 : waits.back();
    state.counters["p99_wait_us"] = waits.empty() ? 0.0 : waits[p99];
    state.counters["drawing_passes"] = static_cast<double>(passes);
}

BENCHMARK(AudioLockWait)
    ->ArgNames({"frames", "redraw"})
    ->ArgsProduct({{64, 512}, {0, 1}})
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
