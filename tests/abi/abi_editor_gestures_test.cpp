// The editor in a real window, used through the window system as a user
// would, with a host that records what the plug-in tells it: every panel edit
// reaches the host as a gesture (begin edit, automation notices, end edit),
// never while the instance is locked, and a host that answers a notice with
// setParameter changes nothing twice.
#include "AbiHost.h"
#include "HostWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Notice {
    vst2::Int32 opcode;
    vst2::Int32 index;
    float value;
    bool operator==(const Notice&) const = default;
};

void PrintTo(const Notice& n, std::ostream* out) {
    const char* kind = n.opcode == vst2::audioMasterBeginEdit ? "begin"
                       : n.opcode == vst2::audioMasterEndEdit ? "end"
                                                              : "automate";
    *out << kind << "(" << n.index << (n.opcode == vst2::audioMasterAutomate ? ", " + std::to_string(n.value) : "")
         << ")";
}

// What the host heard, and whether each notice came with the instance free:
// a second thread must be able to read a parameter while the host is in its
// callback, which it could not if the notice were sent under the lock.
// A reader still waiting for the lock is kept rather than waited for, so that
// the callback returns and the editor can let go of the lock; the test's end
// waits for it, within a limit.
struct Recording {
    std::mutex mutex;
    std::vector<Notice> notices;
    int sentLocked = 0;
    std::vector<std::future<float>> blockedReaders;
    bool echo = false;
};

Recording recording;

constexpr auto kLockProbeLimit = std::chrono::seconds(5);

vst2::IntPtr VST_CALL recordingHost(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr, void*,
                                    float opt) {
    if (opcode == vst2::audioMasterVersion) return 2400;
    if (opcode != vst2::audioMasterAutomate && opcode != vst2::audioMasterBeginEdit &&
        opcode != vst2::audioMasterEndEdit) {
        return 0;
    }
    auto reader = std::async(std::launch::async, [effect, index] { return effect->getParameter(effect, index); });
    const bool free = reader.wait_for(kLockProbeLimit) == std::future_status::ready;
    bool echo = false;
    {
        std::lock_guard lock(recording.mutex);
        recording.notices.push_back({opcode, index, opcode == vst2::audioMasterAutomate ? opt : 0.0f});
        if (!free) {
            ++recording.sentLocked;
            recording.blockedReaders.push_back(std::move(reader));
        }
        echo = recording.echo;
    }
    // Many hosts apply the value they are told about straight back.
    if (echo && opcode == vst2::audioMasterAutomate) effect->setParameter(effect, index, opt);
    return 1;
}

constexpr int kKnobY = 32 + 200;  // below the bar
int KnobX(int knob) { return 120 + 64 * (knob - 1); }
constexpr int kSwitchX = 626;
constexpr int kSwitchY = 32 + 194;

// Host parameter numbers.
constexpr vst2::Int32 kStages = 3;
constexpr vst2::Int32 kStandby = 4;
constexpr vst2::Int32 kBass = 5;
constexpr vst2::Int32 kOutput = 8;

class AbiEditorGestures : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { window = new HostWindow; }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        if (!window->ok()) GTEST_SKIP() << "no window system to open the editor in";
        ASSERT_TRUE(gromblerLibrary().loaded()) << GROMBLER_LIBRARY_PATH;
        {
            std::lock_guard lock(recording.mutex);
            recording.notices.clear();
            recording.sentLocked = 0;
            recording.echo = GetParam();
        }
        effect = gromblerLibrary().entry("VSTPluginMain")(recordingHost);
        ASSERT_NE(effect, nullptr);
        dispatch(vst2::effOpen);
        dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(vst2::effMainsChanged, 0, 1);
        openEditor();
    }
    void TearDown() override {
        if (!effect) return;
        dispatch(vst2::effEditClose);
        std::vector<std::future<float>> blocked;
        {
            std::lock_guard lock(recording.mutex);
            EXPECT_EQ(recording.sentLocked, 0) << "notices sent while the instance was locked";
            blocked = std::move(recording.blockedReaders);
        }
        // With the editor closed nothing may hold the lock any more. A reader
        // that still cannot read would wait for ever, and the instance cannot
        // be closed under it: the program ends here, saying why.
        for (std::future<float>& reader : blocked) {
            if (reader.wait_for(kLockProbeLimit) != std::future_status::ready) {
                ADD_FAILURE() << "the instance stayed locked after the editor closed: a reader of a parameter "
                                 "still waits for the lock";
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
        dispatch(vst2::effClose);
    }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    void openEditor() {
        ASSERT_EQ(dispatch(vst2::effEditOpen, 0, 0, window->parentHandle()), 1);
        settle();
    }
    // Host idles until what the user did has been drawn: the window's events
    // arrive, the editor's pacing asks for a pass (at most 30 a second while
    // the mouse is busy), the pass runs and its notices go out.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            dispatch(vst2::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        dispatch(vst2::effEditIdle);
    }
    std::vector<Notice> notices() {
        std::lock_guard lock(recording.mutex);
        return recording.notices;
    }
    void forget() {
        std::lock_guard lock(recording.mutex);
        recording.notices.clear();
    }
    float parameter(vst2::Int32 index) { return effect->getParameter(effect, index); }

    void drag(int x, int y, int dy) {
        window->press(x, y);
        settle();
        window->move(x, y + dy / 2);
        settle();
        window->move(x, y + dy);
        settle();
        window->release();
        settle();
    }

    static HostWindow* window;
    vst2::AEffect* effect = nullptr;
};

HostWindow* AbiEditorGestures::window = nullptr;

// Gestures come whole: each begin is followed by automation notices of the
// same parameter and its end, and nothing is left open.
void ExpectWholeGestures(const std::vector<Notice>& heard, vst2::Int32 index) {
    bool open = false;
    for (const Notice& notice : heard) {
        EXPECT_EQ(notice.index, index) << ::testing::PrintToString(heard);
        if (notice.opcode == vst2::audioMasterBeginEdit) {
            EXPECT_FALSE(open) << "begin inside a gesture: " << ::testing::PrintToString(heard);
            open = true;
        } else if (notice.opcode == vst2::audioMasterEndEdit) {
            EXPECT_TRUE(open) << "end without begin: " << ::testing::PrintToString(heard);
            open = false;
        } else {
            EXPECT_TRUE(open) << "value outside a gesture: " << ::testing::PrintToString(heard);
        }
    }
    EXPECT_FALSE(open) << "gesture left open: " << ::testing::PrintToString(heard);
}

float LastValue(const std::vector<Notice>& heard) {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it)
        if (it->opcode == vst2::audioMasterAutomate) return it->value;
    return -1.0f;
}

int Count(const std::vector<Notice>& heard, vst2::Int32 opcode) {
    int count = 0;
    for (const Notice& notice : heard) count += notice.opcode == opcode ? 1 : 0;
    return count;
}

TEST_P(AbiEditorGestures, DraggingEveryKnobIsOneGestureWithTheValuesTheHostThenReads) {
    // Knob n sets this host parameter; 40 pixels down lowers each from its
    // default (Gain starts at its top).
    const std::array<vst2::Int32, 8> parameters{0, 1, 2, 3, 5, 6, 7, 8};
    for (int knob = 1; knob <= 8; ++knob) {
        const vst2::Int32 index = parameters[static_cast<std::size_t>(knob - 1)];
        const float before = parameter(index);
        forget();
        drag(KnobX(knob), kKnobY, 40);
        const std::vector<Notice> heard = notices();
        ASSERT_GE(heard.size(), 3u) << "knob " << knob;
        EXPECT_EQ(heard.front(), (Notice{vst2::audioMasterBeginEdit, index, 0.0f})) << "knob " << knob;
        EXPECT_EQ(heard.back(), (Notice{vst2::audioMasterEndEdit, index, 0.0f})) << "knob " << knob;
        EXPECT_EQ(Count(heard, vst2::audioMasterBeginEdit), 1) << "knob " << knob;
        ExpectWholeGestures(heard, index);
        EXPECT_LT(parameter(index), before) << "knob " << knob;
        EXPECT_EQ(LastValue(heard), parameter(index)) << "knob " << knob;
    }
}

TEST_P(AbiEditorGestures, ASwitchClickIsOneWholeGesture) {
    window->press(kSwitchX, kSwitchY);
    settle();
    window->release();
    settle();
    EXPECT_EQ(notices(), (std::vector<Notice>{{vst2::audioMasterBeginEdit, kStandby, 0.0f},
                                              {vst2::audioMasterAutomate, kStandby, 0.0f},
                                              {vst2::audioMasterEndEdit, kStandby, 0.0f}}));
    EXPECT_EQ(parameter(kStandby), 0.0f);
}

TEST_P(AbiEditorGestures, ARightClickResetIsOneWholeGesture) {
    effect->setParameter(effect, kOutput, 0.75f);
    settle();
    forget();
    window->press(KnobX(8), kKnobY, true);
    settle();
    window->release(true);
    settle();
    EXPECT_EQ(notices(), (std::vector<Notice>{{vst2::audioMasterBeginEdit, kOutput, 0.0f},
                                              {vst2::audioMasterAutomate, kOutput, 0.5f},
                                              {vst2::audioMasterEndEdit, kOutput, 0.0f}}));
}

TEST_P(AbiEditorGestures, ClosingTheEditorMidDragEndsTheGestureOnce) {
    window->press(KnobX(8), kKnobY);
    settle();
    window->move(KnobX(8), kKnobY + 30);
    settle();
    dispatch(vst2::effEditClose);
    const std::vector<Notice> atClose = notices();
    ASSERT_FALSE(atClose.empty());
    EXPECT_EQ(atClose.back(), (Notice{vst2::audioMasterEndEdit, kOutput, 0.0f}));
    ExpectWholeGestures(atClose, kOutput);

    // The button still held, the editor comes back and the button goes up:
    // whatever follows is whole again, and the first end is not repeated.
    forget();
    openEditor();
    window->release();
    settle();
    ExpectWholeGestures(notices(), kOutput);
    dispatch(vst2::effEditIdle);
    EXPECT_EQ(Count(notices(), vst2::audioMasterEndEdit), Count(notices(), vst2::audioMasterBeginEdit));
}

TEST_P(AbiEditorGestures, ReleasingOutsideTheWindowEndsTheGestureOnce) {
    window->press(KnobX(8), kKnobY);
    settle();
    window->move(KnobX(8), 330);  // below the editor, inside the host's window
    settle();
    window->release();
    settle();
    const std::vector<Notice> heard = notices();
    EXPECT_EQ(Count(heard, vst2::audioMasterEndEdit), 1);
    ExpectWholeGestures(heard, kOutput);
    EXPECT_EQ(LastValue(heard), parameter(kOutput));
}

struct WheelCase {
    const char* name;
    int knob;
    vst2::Int32 index;
    int notches;
    bool shift;
    float expected;  // normalised, after the turns
};

TEST_P(AbiEditorGestures, TheWheelTurnsKnobsInWholeGestures) {
    const std::vector<WheelCase> cases{
        {"Stages one step up", 4, kStages, 1, false, 1.0f},                   // 9 -> 10
        {"Stages two steps down", 4, kStages, -2, false, 0.6f},               // 10 -> 8
        {"Output a 50th of its range", 8, kOutput, 1, false, 25.0f / 48.0f},  // 0.96 dB to the 0.5 step: 1
        {"Bass fine, five 500ths", 5, kBass, 5, true, 0.51f},                 // 0.5 + 5 x 0.002
    };
    for (const WheelCase& c : cases) {
        forget();
        if (c.shift) window->shift(true);
        for (int i = 0; i < std::abs(c.notches); ++i) {
            window->wheel(KnobX(c.knob), kKnobY, c.notches > 0 ? 1 : -1);
            settle();
        }
        if (c.shift) window->shift(false);
        const std::vector<Notice> heard = notices();
        EXPECT_FLOAT_EQ(parameter(c.index), c.expected) << c.name;
        ASSERT_FALSE(heard.empty()) << c.name;
        EXPECT_EQ(LastValue(heard), parameter(c.index)) << c.name;
        ExpectWholeGestures(heard, c.index);
    }
}

TEST_P(AbiEditorGestures, SidewaysWheelsAndTheSwitchIgnoreTheWheel) {
    window->sidewaysWheel(KnobX(4), kKnobY);
    settle();
    window->wheel(kSwitchX, kSwitchY, 1);
    settle();
    EXPECT_TRUE(notices().empty()) << ::testing::PrintToString(notices());
    EXPECT_EQ(parameter(kStages), 0.8f);
    EXPECT_EQ(parameter(kStandby), 1.0f);
}

#if defined(_WIN32)
// Windows can take the mouse capture from a window in the middle of a press;
// X cannot take one client's press grab for another (the kit suite checks the
// crossing events that would tell of it), and gives no partial wheel notches.
TEST_P(AbiEditorGestures, LosingTheMouseMidDragEndsTheGestureOnce) {
    window->press(KnobX(8), kKnobY);
    settle();
    window->move(KnobX(8), kKnobY + 30);
    settle();
    window->loseCapture();
    settle();
    const std::vector<Notice> heard = notices();
    EXPECT_EQ(Count(heard, vst2::audioMasterBeginEdit), 1);
    EXPECT_EQ(Count(heard, vst2::audioMasterEndEdit), 1);
    ExpectWholeGestures(heard, kOutput);
    window->release();
    settle();
    EXPECT_EQ(Count(notices(), vst2::audioMasterEndEdit), 1) << "the late release ends nothing more";
}

TEST_P(AbiEditorGestures, PartialWheelDeltasAddUpToANotch) {
    for (int part = 0; part < 2; ++part) {
        window->partialWheel(KnobX(4), kKnobY, 40);
        settle();
    }
    EXPECT_TRUE(notices().empty()) << "two thirds of a notch change nothing";
    window->partialWheel(KnobX(4), kKnobY, 40);
    settle();
    EXPECT_EQ(parameter(kStages), 1.0f);
    ExpectWholeGestures(notices(), kStages);
}
#endif

TEST_P(AbiEditorGestures, ADoubleClickResetsAKnobInAWholeGesture) {
    effect->setParameter(effect, kOutput, 0.75f);
    settle();
    forget();
    window->doubleClick(KnobX(8), kKnobY);
    settle();
    const std::vector<Notice> heard = notices();
    EXPECT_EQ(parameter(kOutput), 0.5f);
    EXPECT_EQ(LastValue(heard), 0.5f);
    EXPECT_EQ(Count(heard, vst2::audioMasterAutomate), 1);
    ExpectWholeGestures(heard, kOutput);
}

INSTANTIATE_TEST_SUITE_P(Abi, AbiEditorGestures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("HostEchoesSetParameter") : std::string("HostOnlyListens");
                         });

}  // namespace
