// SPDX-License-Identifier: GPL-3.0-or-later
// The editor opened and closed a thousand times while another thread
// processes: offscreen, and inside a real parent window (X11 on a private
// Xvfb server, Win32 on Windows). No crash, finite output, and under the
// address sanitizer no leak.
#include "HostedPlugin.h"
#include "SanitizerBuild.h"

#include "platform/kit/CButtonState.h"
#include "platform/kit/CFrame.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include "../editor/XvfbServer.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// Every open makes a 704 x 272 image, which the thread sanitizer's
// allocator makes slow; a tenth of the cycles still races open and close
// against processing there.
constexpr int kCycles = kThreadSanitizerBuild ? 100 : 1000;

// Opening and closing the editor over and over while audio runs: no crash,
// and (under the address sanitizer) nothing leaked.
template <typename OpenClose>
void CycleEditorWhileProcessing(HostedPlugin& plugin, int cycles, OpenClose&& openAndClose) {
    std::atomic<bool> cyclesDone{false};
    std::atomic<int> nonFinite{0};
    std::jthread audio([&] {
        NoiseSource random(4);
        StereoBuffers<float> buffers(512);
        while (!cyclesDone) {
            if (!ProcessNoiseBlock(plugin, buffers, 1 + static_cast<int>(random.below(512)), random)) ++nonFinite;
            // A host's audio thread waits for the next period between blocks
            // (pacing only; nothing here is timed).
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!openAndClose(cycle)) {
            ADD_FAILURE() << "the editor did not open in cycle " << cycle;
            break;
        }
    }
    cyclesDone = true;
    audio.join();
    EXPECT_EQ(nonFinite, 0);
}

TEST(EditorCycles, OffscreenOpenCloseCyclesWhileProcessing) {
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    plugin.start(44100.0f, 512);
    CycleEditorWhileProcessing(plugin, kCycles, [&](int cycle) {
        if (plugin.dispatch(vst2::effEditOpen) != 1) return false;
        plugin.dispatch(vst2::effEditIdle);
        if (cycle % 2 == 0) {
            CFrame* frame = plugin.editor().getFrame();
            frame->mouseDown(CPoint(100, 200), kLButton);
            frame->mouseMoved(CPoint(100, 150), kLButton);
            plugin.dispatch(vst2::effEditIdle);
        }
        // Half the cycles close with the button still held.
        return plugin.dispatch(vst2::effEditClose) == 1;
    });
}

// A top-level window standing in for the host's editor window.
#if defined(_WIN32)
class HostWindow {
public:
    HostWindow()
        : window(CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 704, 272, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr)) {}
    ~HostWindow() {
        if (window != nullptr) DestroyWindow(window);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool available() const { return window != nullptr; }
    void* handle() const { return window; }

private:
    HWND window;
};
#else
// On a private X server, which the editor reaches through DISPLAY as any X
// client does; the previous DISPLAY comes back afterwards.
class HostWindow {
public:
    HostWindow() {
        if (const char* previous = std::getenv("DISPLAY")) previousDisplay = previous;
        if (!server.ok()) return;
        setenv("DISPLAY", server.displayName().c_str(), 1);
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 704, 272, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow() {
        if (display != nullptr) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
        if (previousDisplay) {
            setenv("DISPLAY", previousDisplay->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool available() const { return display != nullptr; }
    void* handle() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)); }

private:
    std::optional<std::string> previousDisplay;
    XvfbServer server;
    Display* display = nullptr;
    Window window = 0;
};
#endif

TEST(EditorCycles, ParentWindowOpenCloseCyclesWhileProcessing) {
    HostWindow parent;
    ASSERT_TRUE(parent.available()) << "no parent window (X11: the private Xvfb did not start)";
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    plugin.start(44100.0f, 512);
    CycleEditorWhileProcessing(plugin, kCycles, [&](int) {
        if (plugin.dispatch(vst2::effEditOpen, 0, 0, parent.handle()) != 1) return false;
        plugin.dispatch(vst2::effEditIdle);
        plugin.dispatch(vst2::effEditIdle);
        return plugin.dispatch(vst2::effEditClose) == 1;
    });
}

}  // namespace
