// The panel's view, covering the frame below the bar (if any). It draws
// nothing and interprets no input itself: drawing runs the runtime's drawing
// section and mouse events update the runtime's mouse state, both through the
// instance's editor client, in the panel's own pixels (the view's top left
// corner is the panel's origin; the frame draws it at its place). Every event
// is reported to the kit as handled. A right click away from the controls
// opens the editor's menu instead, at the frame's point.
#pragma once

#include "platform/kit/CView.h"

#include <functional>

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
    // Called with the point of a right-button press that lands on no
    // control of the panel (a press on a control keeps its own meaning).
    void setContextMenuOpener(std::function<void(const CPoint&)> opener) { contextMenu = std::move(opener); }

private:
    // A frame point in the panel's own pixels.
    CPoint onPanel(const CPoint& where) const;

    std::function<void(const CPoint&)> contextMenu;
    EditorClient* client;
    PaintSurface& surface;
    CRect bounds;
};
