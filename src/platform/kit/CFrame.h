// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window: a frame of a given size inside the host's window (or
// offscreen when there is none) that owns its views, collects invalidated
// areas and repaints them on idle, and routes mouse and key events to the
// view under the pointer. Reference-counted: forget() the last reference to
// destroy it together with its views.
//
// Views live in panel pixels; the window has scale device pixels per panel
// pixel. The frame is the one place that maps between the two: events come in
// device pixels and reach the views in panel pixels, and the draw contexts it
// hands out enlarge by the scale.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CKeyCode.h"
#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/CPoint.h"
#include "platform/kit/CRect.h"
#include "platform/kit/CReferenceCounter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AEffGUIEditor;
class CDrawContext;
class CView;

class CFrame : public CReferenceCounter {
public:
    // size in panel pixels; parentWindow null makes an offscreen frame.
    // isOpen() tells whether the window could be made. The scale is clamped
    // to kSmallestScale..kLargestScale.
    CFrame(const CRect& size, void* parentWindow, AEffGUIEditor* editor, double scale = 1.0);
    // A top-level window of its own with the given title.
    struct TopLevel {
        std::string title;
    };
    CFrame(const CRect& size, const TopLevel& window, double scale = 1.0);

    static constexpr double kSmallestScale = 1.0;
    static constexpr double kLargestScale = 3.0;

    bool isOpen() const { return platformFrame != nullptr; }
    // In panel pixels.
    const CRect& getViewSize() const { return size; }
    double getScale() const { return scale; }
    // The window's size in device pixels: the panel size times the scale,
    // rounded to whole pixels.
    int getDeviceWidth() const;
    int getDeviceHeight() const;
    // Resizes the window for a new scale and repaints it all; false, keeping
    // the old scale and size, when the window cannot take the new size.
    bool setScale(double newScale);

    // The desktop's scale for the window changed (it moved to another
    // screen); the listener decides what follows.
    void setSystemScaleListener(std::function<void(double)> listener) { systemScaleListener = std::move(listener); }
    void systemScaleChanged(double systemScale) {
        if (systemScaleListener) systemScaleListener(systemScale);
    }

    // Between device and panel pixels; a device area grows to whole panel
    // pixels and a panel area to whole device pixels, so that nothing is lost.
    CPoint toPanel(const CPoint& devicePoint) const;
    CRect toPanel(const CRect& deviceArea) const;
    CRect toDevice(const CRect& panelArea) const;
    AEffGUIEditor* getEditor() const { return editor; }

    // The frame owns the view from here and deletes it when it goes.
    void addView(CView* view);

    // Marks an area in panel pixels for repainting; idle() repaints it.
    void invalidRect(const CRect& rect);
    // The window system says an area in device pixels must be drawn again.
    void invalidDeviceRect(const CRect& deviceArea) { invalidRect(toPanel(deviceArea)); }
    void invalid() { invalidRect(size); }
    // Handles pending window events, then repaints what is marked.
    void idle();

    // Events in device pixels, as the window delivers them (tests call them
    // directly). Mouse events go to the view under the point, in panel
    // pixels; while a button is held they keep going to the view that took
    // the press.
    void mouseDown(CPoint devicePoint, std::int32_t buttons);
    void mouseUp(CPoint devicePoint, std::int32_t buttons);
    void mouseMoved(CPoint devicePoint, std::int32_t buttons);
    // The pointer left the window: the view it was over hears so.
    void mouseExited(std::int32_t buttons);
    // Whole wheel notches, positive away from the user, for the view under
    // the point (or the one holding the mouse).
    void mouseWheel(CPoint devicePoint, float distance, std::int32_t buttons);
    // True when a view used the key.
    bool keyDown(CKeyCode key);
    bool keyUp(CKeyCode key);

    // Draws every view that meets area into context (backends call this).
    void drawViews(CDrawContext& context, const CRect& area);

    // What the frame last showed, in device pixels, for tests and snapshots.
    bool readPixel(int x, int y, CColor& color) const;
    bool writePng(const std::string& utf8Path) const;
    // The frame's own window, for hosts that embed it by handle; 0 offscreen
    // or when the window could not be made.
    std::uintptr_t getNativeWindow() const { return platformFrame ? platformFrame->nativeWindow() : 0; }
    // See CPlatformFrame: the window system's event descriptor (-1 without),
    // and whether the user asked to close a top-level window.
    int getEventDescriptor() const { return platformFrame ? platformFrame->eventDescriptor() : -1; }
    bool isCloseRequested() const { return platformFrame && platformFrame->closeRequested(); }
    void setVisible(bool visible) {
        if (platformFrame) platformFrame->setVisible(visible);
    }

protected:
    ~CFrame() override;

private:
    CView* viewAt(const CPoint& where) const;
    // The pointer is at where, over view (or none): the view it was over
    // before hears that it left.
    void pointerOver(CView* view, CPoint where, std::int32_t buttons);

    CRect size;
    double scale;
    AEffGUIEditor* editor;
    std::vector<std::unique_ptr<CView>> views;
    CView* mouseCapture = nullptr;
    CView* pointerView = nullptr;
    CPoint pointer;
    CRect dirty;
    std::unique_ptr<CPlatformFrame> platformFrame;
    std::function<void(double)> systemScaleListener;
};
