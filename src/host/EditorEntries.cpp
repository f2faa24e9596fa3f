#include "editor/MouseCap.h"
#include "platform/kit/CButtonState.h"
#include "host/EntryFunctions.h"
#include "runtime/Tavrin.h"

namespace {

// Any mouse activity asks for redraws at least 30 times a second until the
// next drawing pass lowers the rate again.
constexpr double kMouseRedrawRate = 30.0;

void noteMouse(TTavrin& runtime, double x, double y) {
    runtime.MouseX = x;
    runtime.MouseY = y;
    runtime.MouseInside = 1.0;
    if (runtime.GfxRate < kMouseRedrawRate) {
        runtime.GfxRate = kMouseRedrawRate;
    }
}

}  // namespace

void OnIdle(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->DoIdle();
    }
}

void OnDraw(COrvel* adapter, double, double) {
    // The drawing section reads the editor size itself.
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->DoGfx();
    }
}

void OnMouseDown(COrvel* adapter, double x, double y, std::int32_t buttons) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->MouseCap = ToMouseCap(buttons);
        // Kept apart from MouseCap, which has no bit for it, until a pass sees it.
        if ((buttons & kDoubleClick) != 0) runtime->MouseDoubleClick = 1.0;
        noteMouse(*runtime, x, y);
    }
}

void OnMouseUp(COrvel* adapter, double x, double y) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->MouseCap = 0.0;
        noteMouse(*runtime, x, y);
    }
}

void OnMouseMove(COrvel* adapter, double x, double y) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        noteMouse(*runtime, x, y);
    }
}

void OnMouseWheel(COrvel* adapter, double x, double y, double notches, std::int32_t buttons) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        // Notches add up until a pass turns them into a change.
        runtime->MouseWheel += notches;
        runtime->MouseWheelCap = ToMouseCap(buttons);
        noteMouse(*runtime, x, y);
    }
}

void OnMouseExit(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->MouseInside = 0.0;
        // The pass that follows takes the readout away.
        if (runtime->GfxRate < kMouseRedrawRate) {
            runtime->GfxRate = kMouseRedrawRate;
        }
    }
}
