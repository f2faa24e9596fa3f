// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/x11/CX11PlatformFrame.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/x11/HostToolkitScale.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::int32_t modifierFlags(unsigned int state) {
    std::int32_t flags = 0;
    if (state & ShiftMask) flags |= kShift;
    if (state & ControlMask) flags |= kControl;
    if (state & Mod1Mask) flags |= kAlt;
    return flags;
}

std::int32_t heldButtonFlags(unsigned int state) {
    std::int32_t flags = 0;
    if (state & Button1Mask) flags |= kLButton;
    if (state & Button2Mask) flags |= kMButton;
    if (state & Button3Mask) flags |= kRButton;
    return flags;
}

// X has no double click of its own: two presses of the first button this
// close in time and place make one, as most toolkits count it.
constexpr Time kDoubleClickMs = 400;
constexpr int kDoubleClickSlop = 4;

// Wheel notches of an X button: 4 turns away from the user, 5 towards;
// the sideways buttons 6 and 7 (and any others) are no wheel of the kit.
float wheelNotches(unsigned int button) {
    switch (button) {
    case Button4:
        return 1.0f;
    case Button5:
        return -1.0f;
    default:
        return 0.0f;
    }
}

// The flag of the button an X button event is about; 0 for wheel and others.
std::int32_t eventButtonFlag(unsigned int button) {
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

// The panel has one size at a time: a window manager is asked to keep it (min
// = max), and a host that sizes its own window after the plug-in's (suil, for
// jalv) reads it as the window's natural size, also when it shrinks; in the
// host's pixels (see HostToolkitScale.h), device pixels for a window manager.
void SetSizeHints(Display* display, Window window, int width, int height, int hostScale) {
    width = ToHostPixels(width, hostScale);
    height = ToHostPixels(height, hostScale);
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize | PBaseSize;
    hints.min_width = hints.max_width = hints.base_width = width;
    hints.min_height = hints.max_height = hints.base_height = height;
    XSetWMNormalHints(display, window, &hints);
}

CKeyCode keyCodeOf(XKeyEvent& event) {
    char text[8] = {};
    KeySym symbol = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &symbol, nullptr);
    CKeyCode key;
    if (length == 1) key.character = static_cast<unsigned char>(text[0]);
    switch (symbol) {
    case XK_Up:
    case XK_KP_Up:
        key.virt = kVirtualKeyUp;
        break;
    case XK_Down:
    case XK_KP_Down:
        key.virt = kVirtualKeyDown;
        break;
    case XK_Return:
    case XK_KP_Enter:
        key.virt = kVirtualKeyReturn;
        break;
    case XK_Escape:
        key.virt = kVirtualKeyEscape;
        break;
    case XK_ISO_Left_Tab:
        // Shift+Tab, which names no character of its own.
        key.character = '\t';
        break;
    default:
        break;
    }
    if (event.state & ShiftMask) key.modifier |= kModifierShift;
    if (event.state & Mod1Mask) key.modifier |= kModifierAlternate;
    if (event.state & ControlMask) key.modifier |= kModifierControl;
    return key;
}

}  // namespace

std::unique_ptr<CX11PlatformFrame> CX11PlatformFrame::create(CFrame& owner, const CRect& size, Window parent) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    return createIn(owner, size, display, parent, HostToolkitScale());
}

std::unique_ptr<CX11PlatformFrame> CX11PlatformFrame::createTopLevel(CFrame& owner, const CRect& size,
                                                                     const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    auto frame = createIn(owner, size, display, DefaultRootWindow(display), 1);
    if (!frame) return nullptr;
    XStoreName(display, frame->window, title.c_str());
    // Closing the window becomes a request the program answers, instead of
    // the window manager killing the connection.
    frame->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, frame->window, &frame->deleteWindow, 1);
    // A window destroyed by another client (xdotool windowclose, no window
    // manager's close) and a connection lost with its X server close it too,
    // instead of leaving a program without a window or ending it on the spot
    // (Xlib's default after a lost connection is exit(1), saving nothing).
    // Xlib's own handler for a lost connection ends the program; a top-level
    // window is a program's own, so its handler is replaced by one that
    // says what happened and returns.
    XSelectInput(display, frame->window, FrameEvents | StructureNotifyMask);
    XSetIOErrorHandler(reportLostConnection);
    XSetIOErrorExitHandler(display, connectionLost, frame.get());
    XFlush(display);
    return frame;
}

std::unique_ptr<CX11PlatformFrame> CX11PlatformFrame::createIn(CFrame& owner, const CRect& size, Display* display,
                                                               Window parent, int hostScale) {
    const int width = static_cast<int>(std::ceil(size.width()));
    const int height = static_cast<int>(std::ceil(size.height()));
    if (width <= 0 || height <= 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    // A parent id that names no window must fail here, not kill the host.
    auto errorTrap = std::make_unique<X11ErrorTrap>(display);
    const Window window =
        XCreateSimpleWindow(display, parent, 0, 0, width, height, 0, BlackPixel(display, DefaultScreen(display)),
                            BlackPixel(display, DefaultScreen(display)));
    XSync(display, False);
    if (errorTrap->errorCount() != 0) {
        errorTrap.reset();
        XCloseDisplay(display);
        return nullptr;
    }
    SetSizeHints(display, window, width, height, hostScale);
    // A host whose pixels are larger than the device's sizes the window to
    // its own count of pixels (suil's GTK 3 wrapper does): the window hears
    // of it and takes its size back.
    XSelectInput(display, window, hostScale > 1 ? FrameEvents | StructureNotifyMask : FrameEvents);
    XMapWindow(display, window);
    XFlush(display);
    return std::unique_ptr<CX11PlatformFrame>(
        new CX11PlatformFrame(owner, display, std::move(errorTrap), window, width, height, hostScale));
}

CX11PlatformFrame::CX11PlatformFrame(CFrame& owner, Display* display, std::unique_ptr<X11ErrorTrap> errorTrap,
                                     Window window, int width, int height, int hostScale)
    : owner(owner),
      display(display),
      errorTrap(std::move(errorTrap)),
      window(window),
      canvas(width, height),
      hostScale(hostScale) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    visual = attributes.visual;
    depth = attributes.depth;
    gc = XCreateGC(display, window, 0, nullptr);
}

CX11PlatformFrame::~CX11PlatformFrame() {
    XFreeGC(display, gc);
    // The window is gone already when the host destroyed its parent first;
    // the error that gives is trapped until the connection is closed.
    XDestroyWindow(display, window);
    XSync(display, False);
    errorTrap.reset();
    XCloseDisplay(display);
}

int CX11PlatformFrame::reportLostConnection(Display* display) {
    std::fprintf(stderr, "lost the connection to the X server %s\n", DisplayString(display));
    return 0;
}

void CX11PlatformFrame::connectionLost(Display*, void* frame) {
    auto& self = *static_cast<CX11PlatformFrame*>(frame);
    self.displayLost = true;
    self.closeWanted = true;
}

void CX11PlatformFrame::pumpEvents() {
    while (!displayLost && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
}

void CX11PlatformFrame::handle(XEvent& event) {
    switch (event.type) {
    case ClientMessage:
        if (deleteWindow != None && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) closeWanted = true;
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window) closeWanted = true;
        break;
    case ConfigureNotify:
        if (hostScale > 1) keepSize(event.xconfigure);
        break;
    case Expose: {
        const XExposeEvent& expose = event.xexpose;
        owner.invalidDeviceRect(CRect(expose.x, expose.y, expose.x + expose.width, expose.y + expose.height));
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        handleButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify: {
        const XMotionEvent& motion = event.xmotion;
        owner.mouseMoved(CPoint(motion.x, motion.y), heldButtonFlags(motion.state) | modifierFlags(motion.state));
        break;
    }
    case LeaveNotify:
        handleLeave(event.xcrossing);
        break;
    case KeyPress:
        owner.keyDown(keyCodeOf(event.xkey));
        break;
    case KeyRelease:
        owner.keyUp(keyCodeOf(event.xkey));
        break;
    default:
        break;
    }
}

void CX11PlatformFrame::handleButton(const XButtonEvent& button, bool press) {
    const CPoint where(button.x, button.y);
    if (const float notches = wheelNotches(button.button); notches != 0.0f) {
        // The wheel's release says nothing more than its press did.
        if (press) owner.mouseWheel(where, notches, heldButtonFlags(button.state) | modifierFlags(button.state));
        return;
    }
    const std::int32_t flag = eventButtonFlag(button.button);
    if (flag == 0) return;
    const std::int32_t flags = flag | modifierFlags(button.state);
    if (!press) {
        pressedButtons &= ~flag;
        owner.mouseUp(where, flags);
        return;
    }
    pressedButtons |= flag;
    takeFocus(button.time);
    const std::int32_t doubleClick = flag == kLButton && isDoubleClick(button) ? kDoubleClick : 0;
    owner.mouseDown(where, flags | heldButtonFlags(button.state) | doubleClick);
}

void CX11PlatformFrame::takeFocus(Time when) {
    // A window embedded in a host's gets keys only with the input focus,
    // which no host hands to a child of its own: a click takes it, as a
    // text field of the host's would. An unviewable window refuses it with
    // an error, which the trap keeps from the host.
    XSetInputFocus(display, window, RevertToParent, when);
    XFlush(display);
}

bool CX11PlatformFrame::isDoubleClick(const XButtonEvent& button) {
    // Time 0 (CurrentTime) comes only with events another client made up;
    // it says nothing about when they happened.
    const bool completes =
        button.time != CurrentTime && lastPressTime != CurrentTime && button.time - lastPressTime <= kDoubleClickMs &&
        std::abs(button.x - lastPressX) <= kDoubleClickSlop && std::abs(button.y - lastPressY) <= kDoubleClickSlop;
    // A third press starts counting afresh.
    lastPressTime = completes ? CurrentTime : button.time;
    lastPressX = button.x;
    lastPressY = button.y;
    return completes;
}

void CX11PlatformFrame::handleLeave(const XCrossingEvent& crossing) {
    // A grab that begins or ends while a button we saw pressed is still down
    // means the press's own grab is gone (another client grabbed the pointer,
    // the window stopped being viewable): its release will not come here, so
    // the press ends now.
    if (crossing.mode != NotifyNormal && pressedButtons != 0) {
        const std::int32_t held = pressedButtons;
        pressedButtons = 0;
        owner.mouseUp(CPoint(crossing.x, crossing.y), held | modifierFlags(crossing.state));
    }
    owner.mouseExited(pressedButtons | modifierFlags(crossing.state));
}

void CX11PlatformFrame::keepSize(const XConfigureEvent& configure) {
    const int width = cairo_image_surface_get_width(canvas.getSurface());
    const int height = cairo_image_surface_get_height(canvas.getSurface());
    if (configure.window != window || (configure.width == width && configure.height == height)) return;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
}

void CX11PlatformFrame::setVisible(bool visible) {
    if (visible)
        XMapWindow(display, window);
    else
        XUnmapWindow(display, window);
    // Done by the server when this returns, for the host that looks next.
    XSync(display, False);
}

bool CX11PlatformFrame::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !canvas.resize(width, height)) return false;
    // First, so that a window manager holding the window to its old hints
    // lets it take the new size.
    SetSizeHints(display, window, width, height, hostScale);
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
    return true;
}

void CX11PlatformFrame::paint(const CRect& area) {
    canvas.paint(owner, area);
    const int left = std::max(0, static_cast<int>(std::floor(area.left)));
    const int top = std::max(0, static_cast<int>(std::floor(area.top)));
    const int right =
        std::min(cairo_image_surface_get_width(canvas.getSurface()), static_cast<int>(std::ceil(area.right)));
    const int bottom =
        std::min(cairo_image_surface_get_height(canvas.getSurface()), static_cast<int>(std::ceil(area.bottom)));
    if (right > left && bottom > top) show(left, top, right - left, bottom - top);
    XFlush(display);
}

void CX11PlatformFrame::show(int left, int top, int width, int height) {
    cairo_surface_t* surface = canvas.getSurface();
    auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    // The usual true-colour visual stores pixels exactly as the back buffer
    // does, so the buffer goes to the server as it is.
    const bool sameLayout = (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
                            visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
    if (sameLayout) {
        XImage image{};
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        image.format = ZPixmap;
        image.data = data;
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = depth;
        image.bytes_per_line = stride;
        image.bits_per_pixel = 32;
        image.red_mask = visual->red_mask;
        image.green_mask = visual->green_mask;
        image.blue_mask = visual->blue_mask;
        if (XInitImage(&image)) {
            XPutImage(display, window, gc, &image, left, top, left, top, width, height);
            return;
        }
    }
    // Any other visual: convert the area pixel by pixel.
    XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image) return;
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    auto channel = [](std::uint32_t value, unsigned long mask) {
        if (mask == 0) return 0UL;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long maximum = mask >> shift;
        return ((value * maximum + 127) / 255) << shift;
    };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (top + y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[left + x];
            XPutPixel(image, x, y,
                      channel((pixel >> 16) & 0xFF, visual->red_mask) |
                          channel((pixel >> 8) & 0xFF, visual->green_mask) | channel(pixel & 0xFF, visual->blue_mask));
        }
    }
    XPutImage(display, window, gc, image, 0, 0, left, top, width, height);
    XDestroyImage(image);
}
