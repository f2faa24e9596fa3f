// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusStrip.h"

#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The meters show -60 dB to +6 dB of full scale.
constexpr float FloorDb = -60;
constexpr float CeilingDb = 6;
// A held peak stays this long before it follows the level down.
constexpr auto PeakHold = std::chrono::milliseconds(1500);
// The shown level falls at most this much per update (about 20 a second).
constexpr float FallDb = 1.5f;

constexpr CColor Background{28, 24, 22, 255};
constexpr CColor Trough{52, 46, 42, 255};
constexpr CColor Lit{120, 200, 90, 255};
constexpr CColor Hot{230, 190, 60, 255};
constexpr CColor HeldMark{240, 230, 210, 255};
constexpr CColor ClipOff{70, 30, 26, 255};
constexpr CColor ClipOn{240, 50, 40, 255};
constexpr CColor Text{225, 215, 195, 255};

constexpr double MeterLeft = 60;
// The two lines of figures, in strip pixels: the second one, with the
// cabinet, takes clicks.
constexpr double TextLeft = 370;
constexpr double FirstLineTop = 6;
constexpr double SecondLineTop = 30;
constexpr double LineHeight = 16;
constexpr double MeterRight = 330;
constexpr double MeterHeight = 10;

// Zero has no finite logarithm, so silence becomes -120 dB, well under the meter's floor. A peak
// of 0.5 gives about -6 dB.
float Decibels(float peak) { return peak > 0 ? 20 * std::log10(peak) : -120.0f; }

// Maps 66 dB linearly onto 270 pixels, pinning levels outside the range to the ends: -6 dB lands
// at about 280.9 and 0 dB at about 305.5.
double MeterX(float db) {
    const float clamped = std::clamp(db, FloorDb, CeilingDb);
    return MeterLeft + (MeterRight - MeterLeft) * (clamped - FloorDb) / (CeilingDb - FloorDb);
}

}  // namespace

StatusStrip::StatusStrip(const CRect& size) : CView(size), font(new CFontDesc("Liberation Sans")) {}

StatusStrip::~StatusStrip() { font->forget(); }

// A louder peak raises the level at once, a quieter one lets it sink by FallDb: silence after -6
// dB shows -7.5, then -9. The speed of the fall therefore depends on how often Update is called.
void StatusStrip::Meter::Take(float peak, std::chrono::steady_clock::time_point now) {
    const float db = Decibels(peak);
    level = std::max(db, level - FallDb);
    // A peak equal to the held one restarts the hold time. Once the hold runs out, the mark drops
    // to the current peak, not to the slowly falling level.
    if (db >= held || now - heldSince > PeakHold) {
        held = db;
        heldSince = now;
    }
    // Full scale and beyond (a sample that is not a number counts too).
    if (peak >= 1.0f) clipped = true;
}

void StatusStrip::Update(float inputPeak, float outputPeak, const StatusFigures& newFigures) {
    const auto now = std::chrono::steady_clock::now();
    input.Take(inputPeak, now);
    output.Take(outputPeak, now);
    figures = newFigures;
    invalid();
}

// The click arrives in the parent's coordinates and is made relative to the strip, to match the
// constants draw uses. With the strip's top at 400, a click at y 435 becomes 35, within the second
// line (30 up to 46). That whole line from TextLeft rightwards counts as the cabinet, the DSP
// figures included; a click anywhere else puts out both clip lights.
CMouseEventResult StatusStrip::onMouseDown(CPoint& where, const std::int32_t&) {
    const CRect& size = getViewSize();
    const double x = where.x - size.left, y = where.y - size.top;
    if (x >= TextLeft && y >= SecondLineTop && y < SecondLineTop + LineHeight) {
        cabinetClicked = true;
    } else {
        input.clipped = output.clipped = false;
        invalid();
    }
    return kMouseEventHandled;
}

// Reading clears the flag, so several clicks between two calls count as one.
bool StatusStrip::TakeCabinetClick() { return std::exchange(cabinetClicked, false); }

// The bar is drawn in up to three adjoining pieces: Lit up to -6 dB, Hot from there to 0 dB,
// ClipOn above. A level of +3 dB fills to about 280.9, 305.5 and 317.7 in turn, while -8 dB draws
// only the first piece, to about 272.7.
void StatusStrip::DrawMeter(CDrawContext& context, const Meter& meter, const char* name, double top) const {
    context.setFontColor(Text);
    context.drawString(name, CRect(8, top - 3, MeterLeft - 6, top + MeterHeight + 3), kLeftText, true);
    context.setFillColor(Trough);
    context.drawRect(CRect(MeterLeft, top, MeterRight, top + MeterHeight), kDrawFilled);
    const double zero = MeterX(0);
    const double lit = MeterX(meter.level);
    if (meter.level > FloorDb) {
        context.setFillColor(Lit);
        context.drawRect(CRect(MeterLeft, top, std::min(lit, MeterX(-6)), top + MeterHeight), kDrawFilled);
        if (lit > MeterX(-6)) {
            context.setFillColor(Hot);
            context.drawRect(CRect(MeterX(-6), top, std::min(lit, zero), top + MeterHeight), kDrawFilled);
        }
        if (lit > zero) {
            context.setFillColor(ClipOn);
            context.drawRect(CRect(zero, top, lit, top + MeterHeight), kDrawFilled);
        }
    }
    if (meter.held > FloorDb) {
        const double x = MeterX(meter.held);
        context.setFillColor(HeldMark);
        context.drawRect(CRect(x - 1, top, x + 1, top + MeterHeight), kDrawFilled);
    }
    context.setFillColor(meter.clipped ? ClipOn : ClipOff);
    // The clip light spans 336 to 356, between the meter's end and the text at 370. It stays lit
    // until a click, whatever the level does.
    context.drawRect(CRect(MeterRight + 6, top, MeterRight + 6 + 2 * MeterHeight, top + MeterHeight), kDrawFilled);
}

// Coordinates here start at the strip's own corner, unlike those onMouseDown receives. Moving a
// text line means changing the shared constants, so that drawing and clicking stay in step.
void StatusStrip::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    const double width = size.right - size.left;
    context->setFillColor(Background);
    context->drawRect(CRect(0, 0, width, size.bottom - size.top), kDrawFilled);
    context->setFont(font, 11, kNormalFace);
    DrawMeter(*context, input, "INPUT", 12);
    DrawMeter(*context, output, "OUTPUT", 34);

    char line[160];
    // Before the first Update the sample rate is 0; dividing by 1 instead shows a latency of 0.0
    // ms. With real figures, 256 frames at 48000 Hz give 5.3 ms.
    const double rate = figures.sampleRate > 0 ? figures.sampleRate : 1;
    std::snprintf(line, sizeof line, "%.0f Hz  \xC2\xB7  %u frames  \xC2\xB7  latency %u frames (%.1f ms)",
                  figures.sampleRate, figures.bufferFrames, figures.latencyFrames,
                  1000.0 * figures.latencyFrames / rate);
    context->setFontColor(Text);
    context->drawString(line, CRect(TextLeft, FirstLineTop, width - 8, FirstLineTop + LineHeight), kLeftText, true);
    // The joined cabinet string is a temporary that lives until snprintf returns. A long file name
    // is cut to fit the buffer.
    std::snprintf(line, sizeof line, "DSP %.1f %%  \xC2\xB7  %d xruns  \xC2\xB7  %s", figures.dspLoad, figures.xruns,
                  figures.cabinet.empty() ? "no cabinet" : ("cabinet " + figures.cabinet).c_str());
    context->drawString(line, CRect(TextLeft, SecondLineTop, width - 8, SecondLineTop + LineHeight), kLeftText, true);
}
