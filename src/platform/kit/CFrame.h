// The editor's window: a frame of a given size inside the host's window (or
// offscreen when there is none) that owns its views, collects invalidated
// areas and repaints them on idle, and routes mouse and key events to the
// view under the pointer. Reference-counted: forget() the last reference to
// destroy it together with its views.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CKeyCode.h"
#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/CPoint.h"
#include "platform/kit/CRect.h"
#include "platform/kit/CReferenceCounter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AEffGUIEditor;
class CDrawContext;
class CView;

class CFrame : public CReferenceCounter {
public:
    // parentWindow null makes an offscreen frame. isOpen() tells whether the
    // window could be made.
    CFrame(const CRect& size, void* parentWindow, AEffGUIEditor* editor);
    // A top-level window of its own with the given title.
    struct TopLevel {
        std::string title;
    };
    CFrame(const CRect& size, const TopLevel& window);

    bool isOpen() const { return platformFrame != nullptr; }
    const CRect& getViewSize() const { return size; }
    AEffGUIEditor* getEditor() const { return editor; }

    // The frame owns the view from here and deletes it when it goes.
    void addView(CView* view);

    // Marks an area for repainting; idle() repaints it.
    void invalidRect(const CRect& rect);
    void invalid() { invalidRect(size); }
    // Handles pending window events, then repaints what is marked.
    void idle();

    // Events in frame pixels, as the window delivers them (tests call them
    // directly). Mouse events go to the view under the point; while a button
    // is held they keep going to the view that took the press.
    void mouseDown(CPoint where, std::int32_t buttons);
    void mouseUp(CPoint where, std::int32_t buttons);
    void mouseMoved(CPoint where, std::int32_t buttons);
    // The pointer left the window: the view it was over hears so.
    void mouseExited(std::int32_t buttons);
    // Whole wheel notches, positive away from the user, for the view under
    // the point (or the one holding the mouse).
    void mouseWheel(CPoint where, float distance, std::int32_t buttons);
    void keyDown(CKeyCode key);
    void keyUp(CKeyCode key);

    // Draws every view that meets area into context (backends call this).
    void drawViews(CDrawContext& context, const CRect& area);

    // What the frame last showed, for tests and snapshots.
    bool readPixel(int x, int y, CColor& color) const;
    bool writePng(const std::string& utf8Path) const;
    // The frame's own window, for hosts that embed it by handle; 0 offscreen
    // or when the window could not be made.
    std::uintptr_t getNativeWindow() const { return platformFrame ? platformFrame->nativeWindow() : 0; }
    // See CPlatformFrame: the window system's event descriptor (-1 without),
    // and whether the user asked to close a top-level window.
    int getEventDescriptor() const { return platformFrame ? platformFrame->eventDescriptor() : -1; }
    bool isCloseRequested() const { return platformFrame && platformFrame->closeRequested(); }

protected:
    ~CFrame() override;

private:
    CView* viewAt(const CPoint& where) const;
    // The pointer is at where, over view (or none): the view it was over
    // before hears that it left.
    void pointerOver(CView* view, CPoint where, std::int32_t buttons);

    CRect size;
    AEffGUIEditor* editor;
    std::vector<std::unique_ptr<CView>> views;
    CView* mouseCapture = nullptr;
    CView* pointerView = nullptr;
    CPoint pointer;
    CRect dirty;
    std::unique_ptr<CPlatformFrame> platformFrame;
};
