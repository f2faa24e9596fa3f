// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CFrame.h"

#include "platform/kit/CDrawContext.h"
#include "platform/kit/CView.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns window events into calls on the views and marked areas into paints. Mouse positions enter
// in device pixels, pass through toPanel() and go to the view that holds the capture or that
// viewAt() finds. Marked areas gather in one panel-pixel rectangle, dirty, which idle() converts
// and hands to the window. The order of the views vector decides both drawing and hit testing.
double clampedScale(double scale) {
    // std::clamp would let NaN through, since NaN compares false with both limits; infinity also
    // ends at the smallest scale here.
    if (!std::isfinite(scale)) return CFrame::kSmallestScale;
    return std::clamp(scale, CFrame::kSmallestScale, CFrame::kLargestScale);
}

}  // namespace

CFrame::CFrame(const CRect& size, void* parentWindow, AEffGUIEditor* editor, double scale)
    : size(size), scale(clampedScale(scale)), editor(editor) {
    // The device size is computed from size and scale, so both must be set by now. The result may
    // be null, which later methods check.
    platformFrame = CreatePlatformFrame(*this, CRect(0, 0, getDeviceWidth(), getDeviceHeight()), parentWindow);
    // A new window shows nothing until its first paint.
    dirty = size;
}

// lround takes halves away from zero: 301 panel pixels at scale 1.5 are 451.5 and give 452.
int CFrame::getDeviceWidth() const { return static_cast<int>(std::lround(size.width() * scale)); }

int CFrame::getDeviceHeight() const { return static_cast<int>(std::lround(size.height() * scale)); }

bool CFrame::setScale(double newScale) {
    newScale = clampedScale(newScale);
    if (newScale == scale) return true;
    const double oldScale = scale;
    // Must be set before the resize, because getDeviceWidth() and getDeviceHeight() read it; a
    // refused resize puts the old value back.
    scale = newScale;
    if (platformFrame && !platformFrame->resize(getDeviceWidth(), getDeviceHeight())) {
        scale = oldScale;
        return false;
    }
    invalid();
    return true;
}

CPoint CFrame::toPanel(const CPoint& devicePoint) const { return CPoint(devicePoint.x / scale, devicePoint.y / scale); }

CRect CFrame::toPanel(const CRect& deviceArea) const {
    // At scale 1.5 a device span from 10 to 20 is 6.67 to 13.33 and becomes 6 to 14.
    return CRect(std::floor(deviceArea.left / scale), std::floor(deviceArea.top / scale),
                 std::ceil(deviceArea.right / scale), std::ceil(deviceArea.bottom / scale));
}

CRect CFrame::toDevice(const CRect& panelArea) const {
    return CRect(std::floor(panelArea.left * scale), std::floor(panelArea.top * scale),
                 std::ceil(panelArea.right * scale), std::ceil(panelArea.bottom * scale));
}

CFrame::CFrame(const CRect& size, const TopLevel& window, double scale)
    : size(size), scale(clampedScale(scale)), editor(nullptr) {
    platformFrame = CreateTopLevelPlatformFrame(*this, CRect(0, 0, getDeviceWidth(), getDeviceHeight()), window.title);
    dirty = size;
}

CFrame::~CFrame() {
    // The window goes first so that no late event reaches a deleted view.
    platformFrame.reset();
    views.clear();
}

void CFrame::addView(CView* view) {
    if (!view) return;
    // Must come before invalid(), which does nothing for a view without a frame.
    view->frame = this;
    views.emplace_back(view);
    view->invalid();
}

// Only one bounding box is kept, so two small areas in opposite corners repaint everything between
// them. An area wholly outside the frame adds nothing.
void CFrame::invalidRect(const CRect& rect) { dirty = dirty.united(CRect(rect).normalize().intersected(size)); }

void CFrame::idle() {
    if (!platformFrame) return;
    platformFrame->pumpEvents();
    if (dirty.isEmpty()) return;
    const CRect area = dirty;
    // Cleared before painting, so that an area marked during the paint stays for the next idle().
    dirty = CRect();
    platformFrame->paint(toDevice(area));
}

void CFrame::drawViews(CDrawContext& context, const CRect& area) {
    for (const auto& view : views) {
        if (view->getViewSize().intersected(area).isEmpty()) continue;
        context.setOffset(CPoint(view->getViewSize().left, view->getViewSize().top));
        view->draw(&context);
    }
}

CView* CFrame::viewAt(const CPoint& where) const {
    // The last added view is on top.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->getViewSize().pointInside(where)) return it->get();
    }
    return nullptr;
}

void CFrame::pointerOver(CView* view, CPoint where, std::int32_t buttons) {
    // The old view gets the last remembered position, so pointer may change only after this call.
    if (pointerView && pointerView != view) pointerView->onMouseExited(pointer, buttons);
    pointerView = view;
    pointer = where;
}

void CFrame::mouseDown(CPoint devicePoint, std::int32_t buttons) {
    CPoint where = toPanel(devicePoint);
    CView* view = viewAt(where);
    pointerOver(view, where, buttons);
    if (!view) return;
    // The view takes the capture whatever its handler returns.
    mouseCapture = view;
    view->onMouseDown(where, buttons);
}

void CFrame::mouseUp(CPoint devicePoint, std::int32_t buttons) {
    CPoint where = toPanel(devicePoint);
    CView* view = mouseCapture ? mouseCapture : viewAt(where);
    mouseCapture = nullptr;
    pointer = where;
    if (view) view->onMouseUp(where, buttons);
}

void CFrame::mouseMoved(CPoint devicePoint, std::int32_t buttons) {
    CPoint where = toPanel(devicePoint);
    // During a capture the holder also counts as the view under the pointer, so dragging outside
    // it sends no exit.
    CView* view = mouseCapture ? mouseCapture : viewAt(where);
    pointerOver(view, where, buttons);
    if (view) view->onMouseMoved(where, buttons);
}

void CFrame::mouseExited(std::int32_t buttons) {
    CView* view = pointerView;
    pointerView = nullptr;
    if (view) view->onMouseExited(pointer, buttons);
}

void CFrame::mouseWheel(CPoint devicePoint, float distance, std::int32_t buttons) {
    const CPoint where = toPanel(devicePoint);
    CView* view = mouseCapture ? mouseCapture : viewAt(where);
    if (view) view->onWheel(where, distance, buttons);
}

bool CFrame::keyDown(CKeyCode key) {
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        // Keys ignore the pointer: views are asked from the top down until one answers 1.
        if ((*it)->onKeyDown(key) == 1) return true;
    }
    return false;
}

bool CFrame::keyUp(CKeyCode key) {
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->onKeyUp(key) == 1) return true;
    }
    return false;
}

bool CFrame::readPixel(int x, int y, CColor& color) const {
    return platformFrame && platformFrame->readPixel(x, y, color);
}

bool CFrame::writePng(const std::string& utf8Path) const { return platformFrame && platformFrame->writePng(utf8Path); }
