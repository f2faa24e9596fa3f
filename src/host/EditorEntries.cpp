// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MouseCap.h"
#include "host/EntryFunctions.h"
#include "platform/kit/CButtonState.h"
#include "runtime/Tavrin.h"

// Passes the idle tick, draw requests and mouse events on to the runtime object; without a runtime
// each call does nothing. Presses and wheel turns carry button flags, which ToMouseCap translates
// first, while moves, releases and exits carry none. A double click travels apart from the other
// buttons, in MouseDoubleClick, which is set before the press itself is noted.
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
        // Kept apart from MouseCap, which has no bit for it, until a pass sees it.
        if ((buttons & kDoubleClick) != 0) runtime->MouseDoubleClick = 1.0;
        runtime->NoteMouseDown(x, y, ToMouseCap(buttons));
    }
}

void OnMouseUp(COrvel* adapter, double x, double y) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        // No button flags come with a release, so only the position can be passed on.
        runtime->NoteMouseUp(x, y);
    }
}

void OnMouseMove(COrvel* adapter, double x, double y) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->NoteMouseMove(x, y);
    }
}

void OnMouseWheel(COrvel* adapter, double x, double y, double notches, std::int32_t buttons) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->NoteMouseWheel(x, y, notches, ToMouseCap(buttons));
    }
}

void OnMouseExit(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->NoteMouseExit();
    }
}
