#include "platform/kit/x11/CX11PlatformFrame.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <cmath>

namespace {

int xErrorsSeen = 0;

int countXError(Display*, XErrorEvent*) {
    ++xErrorsSeen;
    return 0;
}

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

// The flag of the button an X button event is about; 0 for wheel and others.
std::int32_t eventButtonFlag(unsigned int button) {
    switch (button) {
        case Button1: return kLButton;
        case Button2: return kMButton;
        case Button3: return kRButton;
        default: return 0;
    }
}

CKeyCode keyCodeOf(XKeyEvent& event) {
    char text[8] = {};
    KeySym symbol = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &symbol, nullptr);
    CKeyCode key;
    if (length == 1) key.character = static_cast<unsigned char>(text[0]);
    if (event.state & ShiftMask) key.modifier |= kModifierShift;
    if (event.state & Mod1Mask) key.modifier |= kModifierAlternate;
    if (event.state & ControlMask) key.modifier |= kModifierControl;
    return key;
}

}  // namespace

std::unique_ptr<CX11PlatformFrame> CX11PlatformFrame::create(CFrame& owner, const CRect& size,
                                                              Window parent) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const int width = static_cast<int>(std::ceil(size.width()));
    const int height = static_cast<int>(std::ceil(size.height()));
    if (width <= 0 || height <= 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    // A parent id that names no window must fail here, not kill the host:
    // Xlib's default error handler exits the process.
    XSync(display, False);
    xErrorsSeen = 0;
    XErrorHandler previous = XSetErrorHandler(countXError);
    const Window window = XCreateSimpleWindow(display, parent, 0, 0, width, height, 0,
                                              BlackPixel(display, DefaultScreen(display)),
                                              BlackPixel(display, DefaultScreen(display)));
    XSync(display, False);
    XSetErrorHandler(previous);
    if (xErrorsSeen != 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSelectInput(display, window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     KeyPressMask | KeyReleaseMask);
    XMapWindow(display, window);
    XFlush(display);
    return std::unique_ptr<CX11PlatformFrame>(
        new CX11PlatformFrame(owner, display, window, width, height));
}

CX11PlatformFrame::CX11PlatformFrame(CFrame& owner, Display* display, Window window, int width,
                                     int height)
    : owner(owner), display(display), window(window), canvas(width, height) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    windowSurface = cairo_xlib_surface_create(display, window, attributes.visual, width, height);
}

CX11PlatformFrame::~CX11PlatformFrame() {
    cairo_surface_finish(windowSurface);
    cairo_surface_destroy(windowSurface);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void CX11PlatformFrame::pumpEvents() {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
}

void CX11PlatformFrame::handle(XEvent& event) {
    switch (event.type) {
        case Expose: {
            const XExposeEvent& expose = event.xexpose;
            owner.invalidRect(CRect(expose.x, expose.y, expose.x + expose.width,
                                    expose.y + expose.height));
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& button = event.xbutton;
            const std::int32_t flag = eventButtonFlag(button.button);
            if (flag == 0) break;
            const CPoint where(button.x, button.y);
            const std::int32_t flags = flag | modifierFlags(button.state);
            if (event.type == ButtonPress) {
                owner.mouseDown(where, flags | heldButtonFlags(button.state));
            } else {
                owner.mouseUp(where, flags);
            }
            break;
        }
        case MotionNotify: {
            const XMotionEvent& motion = event.xmotion;
            owner.mouseMoved(CPoint(motion.x, motion.y),
                             heldButtonFlags(motion.state) | modifierFlags(motion.state));
            break;
        }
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

void CX11PlatformFrame::paint(const CRect& area) {
    canvas.paint(owner, area);
    cairo_t* cr = cairo_create(windowSurface);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, canvas.getSurface(), 0.0, 0.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(windowSurface);
    XFlush(display);
}
