// SPDX-License-Identifier: GPL-3.0-or-later
// The panel at 100 % and 200 %: opening the editor and drawing its first
// frame, and a full redraw of the open panel (the preamp's own drawing
// section into the offscreen frame). Run with --benchmark_repetitions for
// medians; the 200 % redraw should stay within 4.5 times the 100 % one.
#include "HostedEffect.h"
#include "editor/COrvelEditor.h"
#include "platform/kit/CFrame.h"

#include <benchmark/benchmark.h>

namespace {

constexpr vst2::Int32 PanelScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
constexpr vst2::IntPtr PanelScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';

// The preamp with its editor at percent %, whatever the user or desktop chose.
void AskForScale(HostedEffect& hosted, std::int64_t percent) {
    hosted.editor().getWindow().SetScaleSettingFile({});
    hosted.editor().getWindow().SetSystemScaleEnabled(false);
    hosted.dispatch(vst2::effVendorSpecific, PanelScaleIndex, PanelScaleValue, nullptr,
                    static_cast<float>(percent) / 100.0f);
}

void BM_OpenAndFirstFrame(benchmark::State& state) {
    HostedEffect hosted(44100);
    AskForScale(hosted, state.range(0));
    for (auto _ : state) {
        hosted.dispatch(vst2::effEditOpen);
        hosted.editor().getFrame()->idle();
        hosted.dispatch(vst2::effEditClose);
    }
}
BENCHMARK(BM_OpenAndFirstFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state) {
    HostedEffect hosted(44100);
    AskForScale(hosted, state.range(0));
    hosted.dispatch(vst2::effEditOpen);
    CFrame& frame = *hosted.editor().getFrame();
    for (auto _ : state) {
        frame.invalid();
        frame.idle();
    }
    hosted.dispatch(vst2::effEditClose);
}
BENCHMARK(BM_FullRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
