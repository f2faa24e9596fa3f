// The editor as a Windows host embeds it: a fixed-size child of the host's
// window that drives itself with a system timer while the host pumps
// messages, and a knob drag reaching the host as beginEdit, performEdit and
// endEdit.
#include <chrono>
#include <functional>
#include <thread>

#include "ViewGesture.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include "HostWindowWin32.h"

namespace {

using namespace vst3host;

class Vst3ViewInWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.ok());
        ASSERT_TRUE(plugin.initialized);
        ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
        view = plugin.controller->createView("editor");
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (view == nullptr) return;
        view->removed();
        view->release();
    }

    // The host's message loop, until the condition holds (or five seconds pass).
    bool pumpUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 500; ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    void pumpFor(int milliseconds) {
        pumpUntil([start = std::chrono::steady_clock::now(), milliseconds] {
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(milliseconds);
        });
    }

    HostWindow window;
    // The host's objects outlive the instance that holds them.
    RecordingHandler handler;
    Module module{GROMBLER_VST3_MODULE};
    Instance plugin{module.factory};
    IPlugView* view = nullptr;
};

TEST_F(Vst3ViewInWin32, IsAFixedSizeChildOfTheHostsWindow) {
    EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultFalse);
    ASSERT_EQ(view->attached(window.parentHandle(), "HWND"), kResultOk);
    HWND child = GetWindow(static_cast<HWND>(window.parentHandle()), GW_CHILD);
    ASSERT_NE(child, nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(client.right - client.left, 704);
    EXPECT_EQ(client.bottom - client.top, 32 + 272) << "the bar and the panel";
    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(GetWindow(static_cast<HWND>(window.parentHandle()), GW_CHILD), nullptr);
}

TEST_F(Vst3ViewInWin32, KnobDragReachesTheHostAsBeginPerformEnd) {
    ASSERT_EQ(view->attached(window.parentHandle(), "HWND"), kResultOk);
    pumpFor(100);
    // The panel starts from the value the host shows: a drag down from the
    // middle stays below it.
    ASSERT_EQ(plugin.controller->setParamNormalized(2, 0.5), kResultOk);
    // Many ticks of the panel's timer, even on a busy machine.
    pumpFor(500);
    // The Gain knob's centre; dragging down lowers it.
    window.press(248, 200);
    pumpFor(100);
    window.move(248, 250);
    ASSERT_TRUE(pumpUntil([&] { return handler.edits.size() >= 2; }));
    window.release();
    ASSERT_TRUE(pumpUntil([&] { return !handler.edits.empty() && handler.edits.back() == "end 2"; }));

    ExpectOneDragGesture(handler, *plugin.controller, 2);
    EXPECT_LT(handler.lastValue, 0.5);
}

}  // namespace
