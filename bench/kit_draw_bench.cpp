// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's draw pass costs in each phase: recording a panel-sized
// pass (the part that runs under the instance lock), replaying it into a
// cairo context, and drawing the same pass directly.
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CRecordingDrawContext.h"
#include "platform/kit/posix/CCairoDrawContext.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 704;
constexpr int kHeight = 272;

// A skin, eight knobs from a filmstrip, a switch and a label: the shape of
// the amplifier panel's pass.
class PanelLikePass {
public:
    PanelLikePass() {
        const std::vector<std::uint32_t> skinPixels(kWidth * kHeight, 0xFF404850);
        skin = CBitmap::fromPixels(kWidth, kHeight, skinPixels.data());
        const std::vector<std::uint32_t> knobPixels(64 * 2048, 0xC0A0A0A0);
        knob = CBitmap::fromPixels(64, 2048, knobPixels.data());
        font = new CFontDesc("Arial");
    }
    ~PanelLikePass() {
        skin->forget();
        knob->forget();
        font->forget();
    }

    void draw(CDrawContext& c) {
        c.drawBitmap(*skin, CRect(0, 0, kWidth, kHeight), CPoint(), 255);
        for (int k = 0; k < 8; ++k) {
            const double x = 120 + 64 * k - 32;
            c.drawBitmap(*knob, CRect(x, 168, x + 64, 232), CPoint(0, 64 * (k * 4)), 255);
        }
        c.setFont(font, 11, 0);
        c.setFontColor(CColor{255, 255, 255, 255});
        const double width = c.getStringWidth("Quorin mod V1.0 ");
        c.drawString("Quorin mod V1.0 ", CRect(5, 256, 5 + width, 271), kLeftText, true);
    }

private:
    CBitmap* skin;
    CBitmap* knob;
    CFontDesc* font;
};

class Target {
public:
    Target() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), cr(cairo_create(surface)) {}
    ~Target() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

void BM_RecordPass(benchmark::State& state) {
    PanelLikePass pass;
    Target target;
    CCairoDrawContext measuring(target.cr);
    for (auto _ : state) {
        CRecordingDrawContext recorder(measuring);
        pass.draw(recorder);
        benchmark::DoNotOptimize(recorder.size());
    }
}
BENCHMARK(BM_RecordPass);

void BM_ReplayPass(benchmark::State& state) {
    PanelLikePass pass;
    Target target;
    CCairoDrawContext context(target.cr);
    CRecordingDrawContext recorder(context);
    pass.draw(recorder);
    for (auto _ : state) recorder.replay(context);
}
BENCHMARK(BM_ReplayPass);

void BM_DrawPassDirectly(benchmark::State& state) {
    PanelLikePass pass;
    Target target;
    CCairoDrawContext context(target.cr);
    for (auto _ : state) pass.draw(context);
}
BENCHMARK(BM_DrawPassDirectly);

}  // namespace

BENCHMARK_MAIN();
