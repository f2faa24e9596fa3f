#include "platform/kit/win32/CWin32PlatformFrame.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"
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

CKeyCode keyCodeOf(std::int32_t character) {
    CKeyCode key;
    key.character = character;
    if (GetKeyState(VK_SHIFT) < 0) key.modifier |= kModifierShift;
    if (GetKeyState(VK_MENU) < 0) key.modifier |= kModifierAlternate;
    if (GetKeyState(VK_CONTROL) < 0) key.modifier |= kModifierControl;
    return key;
}

}  // namespace

std::unique_ptr<CWin32PlatformFrame> CWin32PlatformFrame::create(CFrame& owner, const CRect& size,
                                                                  HWND parent) {
    const int width = static_cast<int>(std::ceil(size.width()));
    const int height = static_cast<int>(std::ceil(size.height()));
    if (!IsWindow(parent) || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<CWin32PlatformFrame> frame(new CWin32PlatformFrame(owner, width, height));
    if (!frame->canvas.isValid() || !retainWindowClass(&CWin32PlatformFrame::windowProcedure)) {
        return nullptr;
    }
    if (!CreateWindowExA(0, kWindowClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                         width, height, parent, nullptr, moduleInstance(), frame.get())) {
        frame->window = nullptr;
        releaseWindowClass();
        return nullptr;
    }
    return frame;
}

CWin32PlatformFrame::CWin32PlatformFrame(CFrame& owner, int width, int height)
    : owner(owner), canvas(width, height) {}

CWin32PlatformFrame::~CWin32PlatformFrame() {
    if (!window) return;
    // No message may reach this object once it is going.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    releaseWindowClass();
}

LRESULT CALLBACK CWin32PlatformFrame::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The first message: from here on the window knows its frame, and the
        // frame its window (CreateWindowEx has not returned yet).
        auto* creating = static_cast<CWin32PlatformFrame*>(
            reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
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
        case WM_ERASEBKGND:
            // The paint covers everything; erasing first would only flicker.
            return 1;
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (capturedButtons == 0) SetCapture(window);
            capturedButtons = heldButtonFlags(wParam);
            owner.mouseDown(pointOf(lParam), heldButtonFlags(wParam) | modifierFlags(wParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP: {
            const std::int32_t released = message == WM_LBUTTONUP   ? kLButton
                                          : message == WM_MBUTTONUP ? kMButton
                                                                    : kRButton;
            capturedButtons = heldButtonFlags(wParam);
            if (capturedButtons == 0) ReleaseCapture();
            owner.mouseUp(pointOf(lParam), released | modifierFlags(wParam));
            return 0;
        }
        case WM_MOUSEMOVE:
            owner.mouseMoved(pointOf(lParam), heldButtonFlags(wParam) | modifierFlags(wParam));
            return 0;
        case WM_CAPTURECHANGED:
            capturedButtons = 0;
            return 0;
        case WM_CHAR:
            owner.keyDown(keyCodeOf(static_cast<std::int32_t>(wParam)));
            return 0;
        case WM_KEYUP:
            owner.keyUp(keyCodeOf(static_cast<std::int32_t>(MapVirtualKeyA(static_cast<UINT>(wParam),
                                                                             MAPVK_VK_TO_CHAR))));
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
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

void CWin32PlatformFrame::paint(const CRect& area) {
    canvas.paint(owner, area);
    RECT changed{static_cast<LONG>(std::floor(area.left)), static_cast<LONG>(std::floor(area.top)),
                 static_cast<LONG>(std::ceil(area.right)), static_cast<LONG>(std::ceil(area.bottom))};
    RedrawWindow(window, &changed, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
