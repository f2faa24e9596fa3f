// SPDX-License-Identifier: GPL-3.0-or-later
// The host window on Linux: see HostWindow.h.
#pragma once

#include "HostKey.h"

#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

class HostWindow {
public:
    HostWindow() {
        server = std::make_unique<XvfbServer>();
        if (!server->ok()) return;
        // The editor opens its own connection to the default display.
        setenv("DISPLAY", server->displayName().c_str(), 1);
        display = XOpenDisplay(server->displayName().c_str());
        int event = 0, error = 0, major = 0, minor = 0;
        // Returning here leaves parent at 0, which is how ok() reports any failed step.
        if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) return;
        // At the screen's corner, so window and screen pixels agree.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
        XMapWindow(display, parent);
        // The editor uses another connection, so the window must exist on the server before its id
        // is handed out.
        XSync(display, False);
    }
    ~HostWindow() {
        if (!display) return;
        if (parent) XDestroyWindow(display, parent);
        // The destructor's body runs before the members are destroyed, so the connection closes
        // while the server object still exists.
        XCloseDisplay(display);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool ok() const { return parent != 0; }
    // The window's id itself as a pointer value, not an address to follow.
    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)); }

    void move(int x, int y) {
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
        XSync(display, False);
    }
    void press(int x, int y, bool right = false) {
        move(x, y);
        button(right ? Button3 : Button1, true);
    }
    void release(bool right = false) { button(right ? Button3 : Button1, false); }
    void shift(bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), down, 0);
        XSync(display, False);
    }
    // Notches away from the user are positive: button 4, else button 5.
    void wheel(int x, int y, int notches) {
        move(x, y);
        for (int i = 0; i < std::abs(notches); ++i) click(notches > 0 ? 4 : 5);
    }
    // Buttons 6 and 7 turn a sideways wheel.
    void sidewaysWheel(int x, int y) {
        move(x, y);
        click(6);
        click(7);
    }
    void doubleClick(int x, int y) {
        move(x, y);
        click(Button1);
        click(Button1);
    }
    // Keys go where the server sends them: to the window with the input focus.
    void key(HostKey which) {
        tap(XKeysymToKeycode(display, which == HostKey::Up       ? XK_Up
                                      : which == HostKey::Return ? XK_Return
                                      : which == HostKey::Escape ? XK_Escape
                                                                 : XK_BackSpace));
    }
    // Letters, digits and spaces, as typed on a US keyboard.
    void type(const std::string& text) {
        for (const char c : text) {
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            const std::string name =
                c == ' ' ? std::string("space") : std::string(1, static_cast<char>(std::tolower(c)));
            if (upper) shift(true);
            tap(XKeysymToKeycode(display, XStringToKeysym(name.c_str())));
            if (upper) shift(false);
        }
    }
    // Whether the window with the input focus lies inside the host's window.
    bool keysGoInside() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        for (Window at = focus; at != 0 && at != DefaultRootWindow(display);) {
            if (at == parent) return false;  // the host's own window: not one of the editor's
            Window root = 0, up = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, at, &root, &up, &children, &count)) return false;
            if (children) XFree(children);
            if (up == parent) return true;
            at = up;
        }
        return false;
    }

    // Whether the plug-in's window in the parent is shown (mapped).
    bool childShown() const {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XSync(display, False);
        if (!XQueryTree(display, parent, &root, &up, &children, &count)) return false;
        bool shown = false;
        for (unsigned int k = 0; k < count; ++k) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[k], &attributes) && attributes.map_state != IsUnmapped)
                shown = true;
        }
        if (children != nullptr) XFree(children);
        return shown;
    }

private:
    void button(unsigned int number, bool down) {
        XTestFakeButtonEvent(display, number, down, 0);
        XSync(display, False);
    }
    void tap(KeyCode code) {
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        XSync(display, False);
    }
    void click(unsigned int number) {
        button(number, true);
        button(number, false);
    }

    std::unique_ptr<XvfbServer> server;
    Display* display = nullptr;
    Window parent = 0;
};
