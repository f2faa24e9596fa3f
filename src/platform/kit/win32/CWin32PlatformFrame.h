// A child window in the host's window. The host's message loop delivers its
// messages (the editor idle also dispatches any that wait); views are drawn
// into the back buffer first, and painting the window only copies from it.
#pragma once

#include "platform/kit/CPlatformFrame.h"
#include "platform/kit/win32/CGdiplusCanvas.h"

#include <cstdint>
#include <memory>

class CWin32PlatformFrame : public CPlatformFrame {
public:
    // Null when the parent is not a window or the child cannot be made; size
    // in device pixels.
    static std::unique_ptr<CWin32PlatformFrame> create(CFrame& owner, const CRect& size, HWND parent);
    // A top-level window with a title whose client area has the size.
    static std::unique_ptr<CWin32PlatformFrame> createTopLevel(CFrame& owner, const CRect& size,
                                                               const std::string& title);
    ~CWin32PlatformFrame() override;
    CWin32PlatformFrame(const CWin32PlatformFrame&) = delete;
    CWin32PlatformFrame& operator=(const CWin32PlatformFrame&) = delete;

    void pumpEvents() override;
    void paint(const CRect& area) override;
    bool resize(int width, int height) override;
    bool readPixel(int x, int y, CColor& color) const override { return canvas.readPixel(x, y, color); }
    bool writePng(const std::string& utf8Path) const override { return canvas.writePng(utf8Path); }

    HWND getWindow() const { return window; }
    std::uintptr_t nativeWindow() const override { return reinterpret_cast<std::uintptr_t>(window); }
    bool closeRequested() const override { return closeWanted; }
    void setVisible(bool visible) override { ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE); }

private:
    CWin32PlatformFrame(CFrame& owner, int width, int height);
    // Makes the window with the style given; null when it cannot be made.
    static std::unique_ptr<CWin32PlatformFrame> createWindow(CFrame& owner, const CRect& size, HWND parent, DWORD style,
                                                             const std::string& title);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onPaint();
    void onButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    void onWheel(WPARAM wParam, LPARAM lParam);

    CFrame& owner;
    CGdiplusCanvas canvas;
    HWND window = nullptr;
    std::int32_t capturedButtons = 0;
    bool closeWanted = false;
    // Where the last mouse message put the pointer, in client pixels.
    CPoint lastPoint;
    // Wheel delta not yet worth a whole notch (high-resolution wheels and
    // touchpads send fractions of one).
    int wheelRemainder = 0;
    // Whether the window asked to hear when the pointer leaves it.
    bool trackingLeave = false;
};
