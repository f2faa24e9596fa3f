// SPDX-License-Identifier: GPL-3.0-or-later
// The host window on Windows: see HostWindow.h.
#pragma once

#include "HostKey.h"

#include <windows.h>
#include <windowsx.h>

#include <string>

class HostWindow {
public:
    HostWindow() {
        // A popup has no frame or caption, so its client area is the full 800 by 400.
        parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    ~HostWindow() {
        if (parent) DestroyWindow(parent);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool ok() const { return parent != nullptr; }
    void* parentHandle() const { return parent; }

    void move(int x, int y) {
        lastX = x;
        lastY = y;
        post(WM_MOUSEMOVE, held | keys(), x, y);
    }
    void press(int x, int y, bool right = false) {
        lastX = x;
        lastY = y;
        held |= right ? MK_RBUTTON : MK_LBUTTON;
        post(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, held | keys(), x, y);
    }
    void release(bool right = false) {
        held &= ~static_cast<WPARAM>(right ? MK_RBUTTON : MK_LBUTTON);
        post(right ? WM_RBUTTONUP : WM_LBUTTONUP, held | keys(), lastX, lastY);
    }
    void shift(bool down) { shiftDown = down; }
    void wheel(int x, int y, int notches) { partialWheel(x, y, notches * WHEEL_DELTA); }
    void sidewaysWheel(int x, int y) { postWheel(WM_MOUSEHWHEEL, x, y, WHEEL_DELTA); }
    // A high-resolution wheel: a fraction of a notch.
    void partialWheel(int x, int y, int delta) { postWheel(WM_MOUSEWHEEL, x, y, delta); }
    // With CS_DBLCLKS the second press arrives as a double-click message.
    void doubleClick(int x, int y) {
        lastX = x;
        lastY = y;
        post(WM_LBUTTONDOWN, MK_LBUTTON | keys(), x, y);
        post(WM_LBUTTONUP, keys(), x, y);
        post(WM_LBUTTONDBLCLK, MK_LBUTTON | keys(), x, y);
        post(WM_LBUTTONUP, keys(), x, y);
    }
    // Keys as Windows posts them to the window with the focus (the panel's,
    // once clicked): the key, and for typing the character it makes.
    void key(HostKey which) {
        const WPARAM virt = which == HostKey::Up       ? VK_UP
                            : which == HostKey::Return ? VK_RETURN
                            : which == HostKey::Escape ? VK_ESCAPE
                                                       : VK_BACK;
        PostMessageA(focused(), WM_KEYDOWN, virt, 1);
        if (which == HostKey::Backspace) PostMessageA(focused(), WM_CHAR, '\b', 1);
        PostMessageA(focused(), WM_KEYUP, virt, 1);
    }
    void type(const std::string& text) {
        for (const char c : text) PostMessageA(focused(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    bool keysGoInside() const { return GetFocus() != nullptr && GetFocus() == child(); }

    // Another window takes the mouse capture while the button is held.
    void loseCapture() {
        SetCapture(parent);
        ReleaseCapture();
        held = 0;
    }

    // Whether the plug-in's window in the parent is shown: its own style, as
    // IsWindowVisible also asks the parent, which this host never shows.
    bool childShown() const { return child() != nullptr && (GetWindowLongPtrA(child(), GWL_STYLE) & WS_VISIBLE) != 0; }

private:
    HWND child() const { return GetWindow(parent, GW_CHILD); }
    // Where keys go; nowhere until something takes the focus.
    HWND focused() const { return GetFocus() ? GetFocus() : parent; }
    WPARAM keys() const { return shiftDown ? MK_SHIFT : 0; }
    void post(UINT message, WPARAM wParam, int x, int y) { PostMessageA(child(), message, wParam, MAKELPARAM(x, y)); }
    void postWheel(UINT message, int x, int y, int delta) {
        POINT screen{x, y};
        ClientToScreen(child(), &screen);
        PostMessageA(child(), message, MAKEWPARAM(held | keys(), static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(screen.x, screen.y));
    }

    HWND parent = nullptr;
    WPARAM held = 0;
    bool shiftDown = false;
    int lastX = 0;
    int lastY = 0;
};
