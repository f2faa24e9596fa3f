/*
 * Draws the panel in two steps and passes input on to the editor client. A draw lends a recording
 * context to the shared PaintSurface, where the drawing primitives look for it, runs the client's
 * drawing section under the instance lock, and replays the result once the lock is free. Mouse
 * points are first shifted from the frame to the panel's origin. Input handlers give the same
 * answer with or without a client.
 */
#include "editor/COrvelView.h"

#include "editor/EditorClient.h"
#include "editor/PaintSurface.h"
#include "platform/kit/CButtonState.h"
#include "platform/kit/CRecordingDrawContext.h"

#include <mutex>

namespace {

constexpr std::int32_t kKeyUsed = 1;

// Lends a draw context to the surface for one run of the drawing section.
class LentDrawContext {
public:
    // Keeps only the address, so the context must outlive this object. The destructor clears the
    // pointer even if the drawing section throws, and loans do not nest, since it resets to null
    // and not to an earlier context.
    LentDrawContext(PaintSurface& surface, CDrawContext& context) : surface(surface) { surface.DrawContext = &context; }
    ~LentDrawContext() { surface.DrawContext = nullptr; }
    LentDrawContext(const LentDrawContext&) = delete;
    LentDrawContext& operator=(const LentDrawContext&) = delete;

private:
    PaintSurface& surface;
};

}  // namespace

COrvelView::COrvelView(const CRect& size, EditorClient* client, PaintSurface& surface)
    : CView(size), client(client), surface(surface), bounds(size) {}

void COrvelView::draw(CDrawContext* context) {
    if (!client || !context || !client->HasDrawing()) return;
    CRecordingDrawContext recording(*context);
    {
        std::lock_guard lock(client->RuntimeMutex());
        // Declared after the lock and therefore destroyed before it, so the surface's pointer is
        // cleared while the lock is still held.
        LentDrawContext lent(surface, recording);
        client->DrawLocked(bounds.width(), bounds.height());
    }
    recording.replay(*context);
}

// With the view's top left at (0, 24), the frame point (10, 30) becomes (10, 6).
CPoint COrvelView::onPanel(const CPoint& where) const { return CPoint(where.x - bounds.left, where.y - bounds.top); }

CMouseEventResult COrvelView::onMouseDown(CPoint& where, const std::int32_t& buttons) {
    const CPoint at = onPanel(where);
    // The mask drops modifier flags, so Shift with the right button still counts as right alone,
    // while left and right together do not.
    const bool rightAlone = (buttons & (kLButton | kMButton | kRButton)) == kRButton;
    if (rightAlone && contextMenu && client && !client->ControlAt(at.x, at.y)) {
        // The opener gets the frame's point, not the shifted one used to look for a control.
        contextMenu(where);
        return kMouseEventHandled;
    }
    if (client) client->MouseDown(at.x, at.y, buttons);
    return kMouseEventHandled;
}

CMouseEventResult COrvelView::onMouseUp(CPoint& where, const std::int32_t&) {
    const CPoint at = onPanel(where);
    if (client) client->MouseUp(at.x, at.y);
    return kMouseEventHandled;
}

CMouseEventResult COrvelView::onMouseMoved(CPoint& where, const std::int32_t&) {
    const CPoint at = onPanel(where);
    if (client) client->MouseMove(at.x, at.y);
    return kMouseEventHandled;
}

CMouseEventResult COrvelView::onMouseExited(CPoint&, const std::int32_t&) {
    if (client) client->MouseExit();
    return kMouseEventHandled;
}

bool COrvelView::onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons) {
    const CPoint at = onPanel(where);
    if (client) client->MouseWheel(at.x, at.y, static_cast<double>(distance), buttons);
    return true;
}

std::int32_t COrvelView::onKeyDown(CKeyCode& key) {
    if (client) client->KeyDown(key.character, key.modifier, key.virt);
    return kKeyUsed;
}

std::int32_t COrvelView::onKeyUp(CKeyCode& key) {
    if (client) client->KeyUp(key.character, key.modifier, key.virt);
    return kKeyUsed;
}
