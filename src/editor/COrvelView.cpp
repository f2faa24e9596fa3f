#include "editor/COrvelView.h"

#include "host/COrvel.h"
#include "platform/kit/CRecordingDrawContext.h"

#include <mutex>

namespace {

constexpr std::int32_t kKeyUsed = 1;

// Lends a draw context to the adapter for one run of the drawing section.
class LentDrawContext {
public:
    LentDrawContext(COrvel& adapter, CDrawContext& context) : adapter(adapter) {
        adapter.DrawContext = &context;
    }
    ~LentDrawContext() { adapter.DrawContext = nullptr; }
    LentDrawContext(const LentDrawContext&) = delete;
    LentDrawContext& operator=(const LentDrawContext&) = delete;

private:
    COrvel& adapter;
};

// Runs one entry under the instance lock when it is present.
template <class Entry, class... Arguments>
void RunLocked(COrvel* adapter, Entry entry, Arguments... arguments) {
    if (!adapter || !entry) return;
    std::lock_guard lock(adapter->RuntimeMutex());
    entry(adapter, arguments...);
}

}  // namespace

COrvelView::COrvelView(const CRect& size, COrvel* adapter)
    : CView(size), adapter(adapter), bounds(size) {}

void COrvelView::draw(CDrawContext* context) {
    if (!adapter || !context) return;
    const auto onDraw = adapter->Entries().OnDraw;
    if (!onDraw) return;
    CRecordingDrawContext recording(*context);
    {
        std::lock_guard lock(adapter->RuntimeMutex());
        LentDrawContext lent(*adapter, recording);
        onDraw(adapter, bounds.width(), bounds.height());
    }
    recording.replay(*context);
}

CMouseEventResult COrvelView::onMouseDown(CPoint& where, const std::int32_t& buttons) {
    RunLocked(adapter, adapter ? adapter->Entries().OnMouseDown : nullptr, where.x, where.y, buttons);
    return kMouseEventHandled;
}

CMouseEventResult COrvelView::onMouseUp(CPoint& where, const std::int32_t&) {
    RunLocked(adapter, adapter ? adapter->Entries().OnMouseUp : nullptr, where.x, where.y);
    return kMouseEventHandled;
}

CMouseEventResult COrvelView::onMouseMoved(CPoint& where, const std::int32_t&) {
    RunLocked(adapter, adapter ? adapter->Entries().OnMouseMove : nullptr, where.x, where.y);
    return kMouseEventHandled;
}

CMouseEventResult COrvelView::onMouseExited(CPoint&, const std::int32_t&) {
    RunLocked(adapter, adapter ? adapter->Entries().OnMouseExit : nullptr);
    return kMouseEventHandled;
}

bool COrvelView::onWheel(const CPoint& where, const float& distance, const std::int32_t& buttons) {
    RunLocked(adapter, adapter ? adapter->Entries().OnMouseWheel : nullptr, where.x, where.y,
              static_cast<double>(distance), buttons);
    return true;
}

std::int32_t COrvelView::onKeyDown(CKeyCode& key) {
    RunLocked(adapter, adapter ? adapter->Entries().OnKeyDown : nullptr, key.character,
              key.modifier, key.virt);
    return kKeyUsed;
}

std::int32_t COrvelView::onKeyUp(CKeyCode& key) {
    RunLocked(adapter, adapter ? adapter->Entries().OnKeyUp : nullptr, key.character,
              key.modifier, key.virt);
    return kKeyUsed;
}
