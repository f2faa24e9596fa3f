#include "editor/MouseCap.h"
#include "host/EntryFunctions.h"
#include "runtime/Tavrin.h"

namespace {

// Any mouse activity asks for redraws at least 30 times a second until the
// next drawing pass lowers the rate again.
constexpr double kMouseRedrawRate = 30.0;

void noteMouse(TTavrin& runtime, double x, double y) {
    runtime.MouseX = x;
    runtime.MouseY = y;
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
