// The editor's only view, covering the whole frame. It draws nothing and
// interprets no input itself: drawing runs the runtime's drawing section and
// mouse events update the runtime's mouse state, both through the instance's
// editor client. Every event is reported to the kit as handled.
#pragma once

#include "platform/kit/CView.h"

class EditorClient;
class PaintSurface;

class COrvelView : public CView {
public:
    COrvelView(const CRect& size, EditorClient* client, PaintSurface& surface);

    // The drawing section runs under the instance lock against a recording
    // context; the recording is played into the real context after the lock
    // is released, so processing never waits behind real drawing.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const std::int32_t& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const std::int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons) override;
    std::int32_t onKeyDown(CKeyCode& key) override;
    std::int32_t onKeyUp(CKeyCode& key) override;

    const CRect& getBounds() const { return bounds; }

private:
    EditorClient* client;
    PaintSurface& surface;
    CRect bounds;
};
