// SPDX-License-Identifier: GPL-3.0-or-later
// One drawing pass of a panel-sized section (the skin, nine filmstrip
// frames, a text line) as the editor view runs it: the part that holds the
// instance lock (recording the section) against the whole pass (recording,
// then replaying into the offscreen frame's cairo surface).
#include "HostedInstance.h"
#include "editor/COrvelEditor.h"
#include "host/COrvel.h"
#include "host/EffectEntries.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/CRecordingDrawContext.h"
#include "platform/kit/posix/CCairoDrawContext.h"
#include "runtime/Tavrin.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace {

// Stands in for the real panel's drawing section, so both benchmarks below time the same DoGfx
// workload.
class PanelLikeRuntime : public TTavrin {
public:
    PanelLikeRuntime() {
        RegisterFileName(0, "res\\skin1.png");
        RegisterFileName(1, "res\\knob2.png");
        RegisterFileName(2, "res\\switch.png");
        RegisterString(10001, "Arial");
    }

    void DoGfx() override {
        double width = 0, height = 0;
        ImageSize(0, width, height);
        BlitImage(0, 0, 0, width, height, 0, 0);
        for (int knob = 0; knob < 8; ++knob) {
            const double left = 88 + 64 * knob;
            // The last argument is the frame's top edge in the filmstrip, with frames 64 pixels
            // high. Stepping by 5 modulo 32 gives each knob a different frame: knob 1 reads from y
            // 320, and knob 7 wraps to frame 3, y 192.
            BlitImage(1, left, 168, left + 64, 232, 0, 64 * ((knob * 5) % 32));
        }
        BlitImage(2, 606, 174, 646, 214, 0, 40);
        SetFontSlot(1, 10001, 16);
        Canvas()->SetFontColor(255, 255, 255, 255);
        Canvas()->SetMode(3);
        PenX = 5;
        PenY = 256;
        DrawTextLines("Quorin mod V1.0 ");
    }
};

struct Instance {
    Instance()
        : runtime(new PanelLikeRuntime), adapter(CreateAdapter(runtime, MakeEffectEntries(), AnsweringHost, 1, 0)) {}
    ~Instance() { delete adapter; }
    PaintSurface& surface() const { return static_cast<COrvelEditor*>(adapter->getEditor())->getSurface(); }
    // Must stay declared before adapter: members initialise in declaration order, and the
    // adapter's initialiser reads this pointer.
    PanelLikeRuntime* runtime;
    COrvel* adapter;
};

void BM_RecordingUnderTheLock(benchmark::State& state) {
    Instance instance;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 704, 272);
    cairo_t* cr = cairo_create(surface);
    {
        // The enclosing braces end this context's life before the cairo_t it draws with is
        // destroyed.
        CCairoDrawContext measuring(cr);
        for (auto _ : state) {
            // A fresh recorder per iteration starts empty, so its construction and destruction
            // count in the measured time. Nothing is replayed here.
            CRecordingDrawContext recording(measuring);
            instance.surface().DrawContext = &recording;
            instance.runtime->DoGfx();
            // The recorder dies at the end of the iteration, so the surface must not keep pointing
            // at it.
            instance.surface().DrawContext = nullptr;
            benchmark::DoNotOptimize(recording.size());
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RecordingUnderTheLock)->Unit(benchmark::kMicrosecond);

void BM_WholePassIntoTheOffscreenFrame(benchmark::State& state) {
    Instance instance;
    COrvelEditor* editor = static_cast<COrvelEditor*>(instance.adapter->getEditor());
    editor->open(nullptr);
    for (auto _ : state) {
        // Marks the whole frame dirty so that the following idle has a full pass to draw. Opening
        // and closing stay outside the timed loop.
        editor->getFrame()->invalid();
        editor->idle();
    }
    editor->close();
}
BENCHMARK(BM_WholePassIntoTheOffscreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
