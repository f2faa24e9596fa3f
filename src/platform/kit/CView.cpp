// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CView.h"

#include "platform/kit/CFrame.h"

// Gives views default handlers that draw nothing and leave events unused, and passes repaint
// requests on to the owning frame.
void CView::draw(CDrawContext*) {}

CMouseEventResult CView::onMouseDown(CPoint&, const std::int32_t&) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseUp(CPoint&, const std::int32_t&) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseMoved(CPoint&, const std::int32_t&) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseExited(CPoint&, const std::int32_t&) { return kMouseEventNotHandled; }

bool CView::onWheel(const CPoint&, const float&, const std::int32_t&) { return false; }

std::int32_t CView::onKeyDown(CKeyCode&) { return -1; }

std::int32_t CView::onKeyUp(CKeyCode&) { return -1; }

void CView::invalid() { invalidRect(size); }

void CView::invalidRect(const CRect& rect) {
    // The area is passed on unchanged, so it must already be in frame coordinates, not relative to
    // the view.
    if (frame) frame->invalidRect(rect);
}

void CView::setViewSize(const CRect& newSize) {
    // Marks the old area while size still holds it.
    invalid();
    size = newSize;
    invalid();
}
