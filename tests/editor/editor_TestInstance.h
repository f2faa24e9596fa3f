// SPDX-License-Identifier: GPL-3.0-or-later
// One plug-in instance for editor tests: a runtime whose drawing section the
// test supplies, wrapped in a real adapter with the plug-in's entry table.
#pragma once

#include "HostedInstance.h"
#include "editor/COrvelEditor.h"
#include "editor/COrvelView.h"
#include "editor/PaintSurface.h"
#include "host/COrvel.h"
#include "host/EffectEntries.h"
#include "platform/kit/CDrawContext.h"
#include "platform/kit/CFontDesc.h"
#include "runtime/Tavrin.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Gives editor tests control of what is drawn and a readable record of it. A test sets the drawing
// function, builds an instance around the runtime, lends a draw context to the editor's surface
// for one pass, then compares the logged lines with what it expects. The runtime pointer stays
// reachable beside the adapter, so a test can change the drawing and read the pass and idle counts
// while the adapter is running.
class TestRuntime : public TTavrin {
public:
    std::function<void(TestRuntime&)> drawing;
    int drawingPasses = 0;
    int idleCalls = 0;

    // The editor's paint surface, which the runtime draws on.
    PaintSurface* Surface() { return static_cast<PaintSurface*>(Canvas()); }

    // The pass is counted before the function runs, so the drawing sees itself included; with no
    // function set the pass is counted and draws nothing.
    void DoGfx() override {
        ++drawingPasses;
        if (drawing) drawing(*this);
    }
    void DoIdle() override {
        ++idleCalls;
        TTavrin::DoIdle();
    }
};

class TestInstance {
public:
    // The runtime member is declared before the adapter, so it is already initialised when it is
    // handed to CreateAdapter.
    explicit TestInstance(const EffectEntries& entries = MakeEffectEntries())
        : runtime(new TestRuntime), adapter(CreateAdapter(runtime, entries, AnsweringHost, 1, 0)) {}
    // Deletes the adapter alone; the runtime pointer must not be used after this.
    ~TestInstance() { delete adapter; }
    // A copy would hold the same adapter pointer and delete it a second time.
    TestInstance(const TestInstance&) = delete;
    TestInstance& operator=(const TestInstance&) = delete;

    COrvelEditor* editor() const { return dynamic_cast<COrvelEditor*>(adapter->getEditor()); }
    // Dereferences the cast's result unchecked, so the adapter must have a COrvelEditor.
    PaintSurface* surface() const { return &editor()->getSurface(); }

    TestRuntime* runtime;
    COrvel* adapter;
};

// Lends a draw context to the surface as the view does for one pass.
class DrawingPass {
public:
    DrawingPass(PaintSurface* surface, CDrawContext& context) : surface(surface) { surface->DrawContext = &context; }
    // Sets null instead of an earlier context, so passes on one surface must not be nested.
    ~DrawingPass() { surface->DrawContext = nullptr; }

private:
    PaintSurface* surface;
};

// A draw context that writes every drawing call as a line of text, and
// measures text as 7 pixels per byte and a line as 1.25 times the font size.
class LoggingDrawContext : public CDrawContext {
public:
    std::vector<std::string> calls;

    void drawRect(const CRect& r, CDrawStyle style) override { log("rect", r, "style " + std::to_string(style)); }
    void drawEllipse(const CRect& r, CDrawStyle style) override { log("ellipse", r, "style " + std::to_string(style)); }
    void drawArc(const CRect& r, float start, float end, CDrawStyle style) override {
        std::ostringstream extra;
        extra << start << " to " << end << " style " << style;
        log("arc", r, extra.str());
    }
    void lineTo(const CPoint& p) override {
        std::ostringstream line;
        line << "line " << getPenPosition().x << "," << getPenPosition().y << " " << p.x << "," << p.y << " in "
             << colorText(getFrameColor()) << " width " << getLineWidth();
        calls.push_back(line.str());
        // The pen moves only after the line is logged, since the entry takes its starting point
        // from the old position.
        moveTo(p);
    }
    void drawString(std::string_view utf8, const CRect& r, CHoriTxtAlign align, bool antialias) override {
        std::ostringstream extra;
        extra << "'" << utf8 << "' align " << align << (antialias ? " smooth" : " sharp") << " in "
              << colorText(getFontColor()) << " font " << (getFont() ? getFont()->getName() : std::string("none"))
              << " " << getFontSize();
        log("string", r, extra.str());
    }
    void drawBitmap(CBitmap&, const CRect& r, const CPoint& source, std::uint8_t alpha) override {
        std::ostringstream extra;
        // Without the cast a std::uint8_t would be streamed as a character: alpha 65 would read
        // "A".
        extra << "from " << source.x << "," << source.y << " alpha " << int(alpha);
        log("bitmap", r, extra.str());
    }
    double measureStringWidth(const CFontDesc&, double, std::int32_t, std::string_view utf8) override {
        // Counts bytes, not characters: "abc" is 21 wide, and a two-byte UTF-8 letter is 14.
        return 7.0 * static_cast<double>(utf8.size());
    }
    double measureLineHeight(const CFontDesc&, double size, std::int32_t) override { return 1.25 * size; }
    void setFillColor(const CColor& color) override {
        // Rectangle and ellipse entries carry no colour, so the order of the calls shows which
        // fill was set before them.
        calls.push_back("fill " + colorText(color));
        CDrawContext::setFillColor(color);
    }

    static std::string colorText(const CColor& c) {
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
               std::to_string(c.alpha);
    }

private:
    void log(const char* what, const CRect& r, const std::string& extra) {
        std::ostringstream line;
        line << what << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " " << extra;
        calls.push_back(line.str());
    }
};
