// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/win32/CWin32PlatformFrame.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/SystemScale.h"
#include "platform/os/ModuleHandle.h"

#include <windowsx.h>

#include <cmath>
#include <mutex>

namespace {

// The window class belongs to this module: registered with its handle when
// the first frame opens and removed when the last one closes, so that an
// unloaded library leaves no class behind whose procedure is gone.
constexpr const char* kWindowClassName = "GromblerEditorFrame";
std::mutex classMutex;
int openFrames = 0;

HINSTANCE moduleInstance() {
    if (void* recorded = RecordedModuleHandle()) return static_cast<HINSTANCE>(recorded);
    // Linked into a program rather than loaded as the plug-in.
    return GetModuleHandleA(nullptr);
}

bool retainWindowClass(WNDPROC procedure) {
    const std::lock_guard lock(classMutex);
    if (openFrames == 0) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // Without CS_DBLCLKS the window never hears of double clicks.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = moduleInstance();
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClassName;
        if (!RegisterClassExA(&windowClass)) return false;
    }
    ++openFrames;
    return true;
}

void releaseWindowClass() {
    const std::lock_guard lock(classMutex);
    if (--openFrames == 0) UnregisterClassA(kWindowClassName, moduleInstance());
}

std::int32_t modifierFlags(WPARAM keyState) {
    std::int32_t flags = 0;
    if (keyState & MK_SHIFT) flags |= kShift;
    if (keyState & MK_CONTROL) flags |= kControl;
    if (GetKeyState(VK_MENU) < 0) flags |= kAlt;
    return flags;
}

std::int32_t heldButtonFlags(WPARAM keyState) {
    std::int32_t flags = 0;
    if (keyState & MK_LBUTTON) flags |= kLButton;
    if (keyState & MK_MBUTTON) flags |= kMButton;
    if (keyState & MK_RBUTTON) flags |= kRButton;
    return flags;
}

CPoint pointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

// From Windows 8.1 and 10 on; named here so that older headers do.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kDpiChangedAfterParent = 0x02E3;

// Makes windows created on this thread per-monitor DPI aware while it lives
// (Windows 10 1607 on; elsewhere it does nothing), so that the window gets
// device pixels and hears when the density changes.
class PerMonitorDpiAwareness {
public:
    PerMonitorDpiAwareness() {
        if (setContext) previous = setContext(perMonitorAwareV2);
    }
    ~PerMonitorDpiAwareness() {
        if (setContext && previous) setContext(previous);
    }
    PerMonitorDpiAwareness(const PerMonitorDpiAwareness&) = delete;
    PerMonitorDpiAwareness& operator=(const PerMonitorDpiAwareness&) = delete;

private:
    using Context = HANDLE;
    using SetContext = Context(WINAPI*)(Context);
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    const Context perMonitorAwareV2 = reinterpret_cast<Context>(static_cast<INT_PTR>(-4));
    const SetContext setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
    Context previous = nullptr;
};

CKeyCode keyCodeOf(std::int32_t character) {
    CKeyCode key;
    key.character = character;
    if (GetKeyState(VK_SHIFT) < 0) key.modifier |= kModifierShift;
    if (GetKeyState(VK_MENU) < 0) key.modifier |= kModifierAlternate;
    if (GetKeyState(VK_CONTROL) < 0) key.modifier |= kModifierControl;
    return key;
}

}  // namespace

std::unique_ptr<CWin32PlatformFrame> CWin32PlatformFrame::create(CFrame& owner, const CRect& size, HWND parent) {
    if (!IsWindow(parent)) return nullptr;
    return createWindow(owner, size, parent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, "");
}

std::unique_ptr<CWin32PlatformFrame> CWin32PlatformFrame::createTopLevel(CFrame& owner, const CRect& size,
                                                                         const std::string& title) {
    // A title bar and a close box, but no resizing: the panel has one size.
    return createWindow(owner, size, nullptr, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                        title);
}

std::unique_ptr<CWin32PlatformFrame> CWin32PlatformFrame::createWindow(CFrame& owner, const CRect& size, HWND parent,
                                                                       DWORD style, const std::string& title) {
    const int width = static_cast<int>(std::ceil(size.width()));
    const int height = static_cast<int>(std::ceil(size.height()));
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<CWin32PlatformFrame> frame(new CWin32PlatformFrame(owner, width, height));
    if (!frame->canvas.isValid() || !retainWindowClass(&CWin32PlatformFrame::windowProcedure)) {
        return nullptr;
    }
    // The size is the client area's; a top-level window adds its frame.
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int x = parent ? 0 : CW_USEDEFAULT;
    const int y = parent ? 0 : CW_USEDEFAULT;
    const PerMonitorDpiAwareness awareness;
    if (!CreateWindowExA(0, kWindowClassName, title.c_str(), style, x, y, outer.right - outer.left,
                         outer.bottom - outer.top, parent, nullptr, moduleInstance(), frame.get())) {
        frame->window = nullptr;
        releaseWindowClass();
        return nullptr;
    }
    return frame;
}

CWin32PlatformFrame::CWin32PlatformFrame(CFrame& owner, int width, int height) : owner(owner), canvas(width, height) {}

CWin32PlatformFrame::~CWin32PlatformFrame() {
    if (!window) return;
    // No message may reach this object once it is going.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    releaseWindowClass();
}

LRESULT CALLBACK CWin32PlatformFrame::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The first message: from here on the window knows its frame, and the
        // frame its window (CreateWindowEx has not returned yet).
        auto* creating =
            static_cast<CWin32PlatformFrame*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        creating->window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
    }
    auto* frame = reinterpret_cast<CWin32PlatformFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!frame) return DefWindowProcA(window, message, wParam, lParam);
    return frame->handle(message, wParam, lParam);
}

LRESULT CWin32PlatformFrame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_CLOSE:
        // A top-level window closes when its owner lets it go, not here.
        closeWanted = true;
        return 0;
    case WM_ERASEBKGND:
        // The paint covers everything; erasing first would only flicker.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        onButtonDown(message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
        const std::int32_t released = message == WM_LBUTTONUP   ? kLButton
                                      : message == WM_MBUTTONUP ? kMButton
                                                                : kRButton;
        lastPoint = pointOf(lParam);
        capturedButtons = heldButtonFlags(wParam);
        if (capturedButtons == 0) ReleaseCapture();
        owner.mouseUp(lastPoint, released | modifierFlags(wParam));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!trackingLeave) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        lastPoint = pointOf(lParam);
        owner.mouseMoved(lastPoint, heldButtonFlags(wParam) | modifierFlags(wParam));
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave = false;
        owner.mouseExited(capturedButtons);
        return 0;
    case WM_MOUSEWHEEL:
        onWheel(wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away while a button is held (another window took
        // it, a dialog opened): the release will never come, so the press
        // ends here. Our own release has cleared the buttons first.
        if (capturedButtons != 0) {
            const std::int32_t held = capturedButtons;
            capturedButtons = 0;
            owner.mouseUp(lastPoint, held);
        }
        return 0;
    case WM_GETDLGCODE:
        // A host's dialog would otherwise keep the arrows, Enter and Escape.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CHAR:
        // Enter and Escape came as keys already (below), which a host that
        // translates no messages sends as well.
        if (wParam == '\r' || wParam == '\n' || wParam == 27) return 0;
        owner.keyDown(keyCodeOf(static_cast<std::int32_t>(wParam)));
        return 0;
    case WM_KEYDOWN:
        // The arrows make no character; the panel's menu moves with them.
        if (const std::uint8_t virt = wParam == VK_UP       ? kVirtualKeyUp
                                      : wParam == VK_DOWN   ? kVirtualKeyDown
                                      : wParam == VK_RETURN ? kVirtualKeyReturn
                                      : wParam == VK_ESCAPE ? kVirtualKeyEscape
                                                            : kVirtualKeyNone;
            virt != kVirtualKeyNone) {
            CKeyCode key = keyCodeOf(0);
            key.virt = virt;
            owner.keyDown(key);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case kDpiChanged:
    case kDpiChangedAfterParent:
        // The window moved to a screen of another density.
        if (const std::optional<double> scale = SystemScale(window)) owner.systemScaleChanged(*scale);
        return 0;
    case WM_KEYUP:
        owner.keyUp(keyCodeOf(static_cast<std::int32_t>(MapVirtualKeyA(static_cast<UINT>(wParam), MAPVK_VK_TO_CHAR))));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void CWin32PlatformFrame::onButtonDown(UINT message, WPARAM wParam, LPARAM lParam) {
    // Keys go to the window with the focus: a click on the panel gives it
    // the keys its menu and text field take.
    if (GetFocus() != window) SetFocus(window);
    if (capturedButtons == 0) SetCapture(window);
    capturedButtons = heldButtonFlags(wParam);
    lastPoint = pointOf(lParam);
    // With CS_DBLCLKS the second press of a double click arrives as its own
    // message; for the middle and right buttons it is an ordinary press.
    const std::int32_t doubleClick = message == WM_LBUTTONDBLCLK ? kDoubleClick : 0;
    owner.mouseDown(lastPoint, heldButtonFlags(wParam) | modifierFlags(wParam) | doubleClick);
}

void CWin32PlatformFrame::onWheel(WPARAM wParam, LPARAM lParam) {
    // Whole notches of WHEEL_DELTA (120); what is left over waits for more
    // turning in the same direction, and is dropped when the turning reverses.
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if ((delta < 0) != (wheelRemainder < 0)) wheelRemainder = 0;
    wheelRemainder += delta;
    const int notches = wheelRemainder / WHEEL_DELTA;
    wheelRemainder -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    // The wheel message carries screen coordinates.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &screen);
    const WPARAM keys = GET_KEYSTATE_WPARAM(wParam);
    owner.mouseWheel(CPoint(screen.x, screen.y), static_cast<float>(notches),
                     heldButtonFlags(keys) | modifierFlags(keys));
}

void CWin32PlatformFrame::onPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) canvas.copyTo(dc, paint.rcPaint);
    EndPaint(window, &paint);
}

void CWin32PlatformFrame::pumpEvents() {
    // Only this window's messages: the host's own stay in its queue.
    MSG message;
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool CWin32PlatformFrame::resize(int width, int height) {
    if (!canvas.resize(width, height)) return false;
    // The size is the client area's; a top-level window adds its frame.
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CWin32PlatformFrame::paint(const CRect& area) {
    canvas.paint(owner, area);
    RECT changed{static_cast<LONG>(std::floor(area.left)), static_cast<LONG>(std::floor(area.top)),
                 static_cast<LONG>(std::ceil(area.right)), static_cast<LONG>(std::ceil(area.bottom))};
    RedrawWindow(window, &changed, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
