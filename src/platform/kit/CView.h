// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangular area of a frame that draws itself and takes mouse and key
// events. Points are in frame pixels.
#pragma once

#include "platform/kit/CKeyCode.h"
#include "platform/kit/CPoint.h"
#include "platform/kit/CRect.h"

#include <cstdint>

class CDrawContext;
class CFrame;

enum CMouseEventResult : std::int32_t {
    kMouseEventNotHandled = 0,
    kMouseEventHandled = 1,
};

class CView {
public:
    explicit CView(const CRect& size) : size(size) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext* context);
    virtual CMouseEventResult onMouseDown(CPoint& where, const std::int32_t& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const std::int32_t& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const std::int32_t& buttons);
    // The pointer left the frame's window (or the window lost the pointer).
    virtual CMouseEventResult onMouseExited(CPoint& where, const std::int32_t& buttons);
    // Wheel turned by distance notches, positive away from the user; true
    // when the view used it.
    virtual bool onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons);
    // 1 when the key was used, -1 when it was not.
    virtual std::int32_t onKeyDown(CKeyCode& key);
    virtual std::int32_t onKeyUp(CKeyCode& key);

    // Marks the whole view, or a part of it in frame pixels, for repainting;
    // nothing happens while the view is in no frame.
    void invalid();
    void invalidRect(const CRect& rect);

    const CRect& getViewSize() const { return size; }
    // Moves or resizes the view, repainting where it was and where it is.
    void setViewSize(const CRect& newSize);
    CFrame* getFrame() const { return frame; }

private:
    friend class CFrame;
    CRect size;
    CFrame* frame = nullptr;
};
