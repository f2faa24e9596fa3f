// SPDX-License-Identifier: GPL-3.0-or-later
// A view for frame tests: paints itself in one colour and writes down every
// event and every draw it receives.
#pragma once

#include "platform/kit/CDrawContext.h"
#include "platform/kit/CView.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Gives frame tests a view whose behaviour can be read from a log. TestView turns the mouse, wheel
// and key calls it gets into ViewEvent records and appends them to a ViewLog that the test
// supplies, so their order can be compared as a vector. Painting is counted there too, as is the
// view's destruction.
struct ViewEvent {
    std::string kind;
    CPoint where;
    std::int32_t buttons = 0;
    bool operator==(const ViewEvent&) const = default;
};

inline void PrintTo(const ViewEvent& e, std::ostream* out) {
    *out << e.kind << "(" << e.where.x << "," << e.where.y << "," << e.buttons << ")";
}

// Lives outside the view, which holds only a reference, so it can still be read after the view is
// gone. It must therefore outlive the view, whose destructor writes to it.
struct ViewLog {
    std::vector<ViewEvent> events;
    std::vector<float> wheelNotches;
    int draws = 0;
    bool destroyed = false;
};

class TestView : public CView {
public:
    TestView(const CRect& size, CColor color, ViewLog& log, bool takesKeys = true)
        : CView(size), color(color), log(log), takesKeys(takesKeys) {}
    ~TestView() override { log.destroyed = true; }

    void draw(CDrawContext* context) override {
        ++log.draws;
        context->setFillColor(color);
        const CRect& r = getViewSize();
        // Starts at 0,0 and not at the view's position: a view at 10,20,50,60 fills 0,0,40,40, so
        // the context must already be shifted to the view's origin.
        context->drawRect(CRect(0, 0, r.width(), r.height()), kDrawFilled);
    }
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override {
        return note("down", where, buttons);
    }
    CMouseEventResult onMouseUp(CPoint& where, const std::int32_t& buttons) override {
        return note("up", where, buttons);
    }
    CMouseEventResult onMouseMoved(CPoint& where, const std::int32_t& buttons) override {
        return note("moved", where, buttons);
    }
    CMouseEventResult onMouseExited(CPoint& where, const std::int32_t& buttons) override {
        return note("exited", where, buttons);
    }
    bool onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons) override {
        // The distance has no place in ViewEvent and goes to its own list, where entry n belongs
        // to the n-th "wheel" event.
        log.events.push_back({"wheel", where, buttons});
        log.wheelNotches.push_back(distance);
        return true;
    }
    std::int32_t onKeyDown(CKeyCode& key) override {
        // Keys reuse the event record: the character goes into the buttons field and the position
        // is a default point. The key is noted even when takesKeys is false and the answer is -1.
        note("keydown", CPoint(), key.character);
        return takesKeys ? 1 : -1;
    }
    std::int32_t onKeyUp(CKeyCode& key) override {
        note("keyup", CPoint(), key.character);
        return takesKeys ? 1 : -1;
    }

    CColor color;

private:
    CMouseEventResult note(const char* kind, CPoint where, std::int32_t buttons) {
        log.events.push_back({kind, where, buttons});
        return kMouseEventHandled;
    }

    ViewLog& log;
    bool takesKeys;
};
