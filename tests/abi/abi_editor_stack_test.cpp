// The editor's window procedure and the editor opcodes called on a stack 4, 8
// and 12 bytes past a 16-byte boundary, as a 32-bit Windows host's message
// loop and idle calls may reach them: a drag on a knob changes it and reaches
// the host as one whole gesture, as it does from an aligned caller (the
// record's other entries: abi_stack_alignment_test.cpp).
#include "AbiHost.h"
#include "MisalignedCall.h"

#if defined(_WIN32) && defined(__i386__)

#include "HostWindow.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr vst2::Int32 kBass = 5;
constexpr int kBassX = 376;
constexpr int kKnobY = 32 + 200;  // below the bar

std::atomic<int> begins{0};
std::atomic<int> automations{0};
std::atomic<int> ends{0};

vst2::IntPtr VST_CALL countingHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    if (opcode == vst2::audioMasterBeginEdit) ++begins;
    if (opcode == vst2::audioMasterAutomate) ++automations;
    if (opcode == vst2::audioMasterEndEdit) ++ends;
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class AbiEditorMisalignedStack : public ::testing::TestWithParam<std::uint32_t> {
protected:
    void SetUp() override {
        if (!window.ok()) GTEST_SKIP() << "no window system to open the editor in";
        ASSERT_TRUE(gromblerLibrary().loaded()) << GROMBLER_LIBRARY_PATH;
        begins = automations = ends = 0;
        effect = gromblerLibrary().entry("VSTPluginMain")(countingHost);
        ASSERT_NE(effect, nullptr);
        dispatch(vst2::effOpen);
        dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(vst2::effMainsChanged, 0, 1);
        ASSERT_EQ(dispatch(vst2::effEditOpen, 0, 0, window.parentHandle()), 1);
        panel = GetWindow(static_cast<HWND>(window.parentHandle()), GW_CHILD);
        ASSERT_NE(panel, nullptr);
        procedure = reinterpret_cast<const void*>(GetWindowLongPtrA(panel, GWLP_WNDPROC));
        ASSERT_NE(procedure, nullptr);
    }
    void TearDown() override {
        if (effect == nullptr) return;
        dispatch(vst2::effEditClose);
        dispatch(vst2::effClose);
    }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        return static_cast<vst2::IntPtr>(CallMisaligned(
            reinterpret_cast<const void*>(effect->dispatcher),
            {Word(effect), Word(opcode), Word(index), Word(static_cast<std::int32_t>(value)), Word(ptr), Word(opt)},
            GetParam()));
    }
    // A message as the host's message loop hands it to the window.
    void send(UINT message, WPARAM wParam, int x, int y) {
        CallMisaligned(procedure,
                       {Word(panel), static_cast<std::uint32_t>(message), static_cast<std::uint32_t>(wParam),
                        static_cast<std::uint32_t>(MAKELPARAM(x, y))},
                       GetParam());
    }
    // Host idles until the editor's paced drawing pass has run and its
    // notices have gone out.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            dispatch(vst2::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }

    HostWindow window;
    vst2::AEffect* effect = nullptr;
    HWND panel = nullptr;
    const void* procedure = nullptr;
};

TEST_P(AbiEditorMisalignedStack, ADragOnAKnobChangesItAndReachesTheHostAsOneGesture) {
    const float before = effect->getParameter(effect, kBass);
    send(WM_MOUSEMOVE, 0, kBassX, kKnobY);
    send(WM_LBUTTONDOWN, MK_LBUTTON, kBassX, kKnobY);
    settle();
    send(WM_MOUSEMOVE, MK_LBUTTON, kBassX, kKnobY - 25);
    settle();
    send(WM_MOUSEMOVE, MK_LBUTTON, kBassX, kKnobY - 50);
    settle();
    send(WM_LBUTTONUP, 0, kBassX, kKnobY - 50);
    send(WM_PAINT, 0, 0, 0);
    settle();

    EXPECT_GT(effect->getParameter(effect, kBass), before);
    EXPECT_EQ(begins, 1);
    EXPECT_GE(automations, 1);
    EXPECT_EQ(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(BytesPastABoundary, AbiEditorMisalignedStack, ::testing::ValuesIn(kMisalignments));

}  // namespace

#else

TEST(AbiEditorMisalignedStack, OnlyA32BitWindowsHostCanCallThatWay) {
    GTEST_SKIP() << "only 32-bit Windows hosts may call the window procedure with the stack aligned to 4 bytes";
}

#endif
