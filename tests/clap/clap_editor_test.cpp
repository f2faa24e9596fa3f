// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real window, used through the window system as a user
// would (Xvfb driven through XTest on Linux, a parent window and posted mouse
// messages on Windows), with the host's timer as the only thing that drives
// it: a drag on a knob reaches the host as one gesture with its values, the
// instance takes the value at once, and the panel follows what the host sets.
#include <chrono>
#include <cmath>
#include <thread>

#include "ClapFixture.h"
#include "HostWindow.h"
#include "ScratchDirectory.h"
#include "effect/PanelLayout.h"
#include "platform/vst2/PresetFileFormat.h"
#include "platform/vst2/UserPresets.h"
#if !defined(_WIN32)
#include <sndfile.h>

#include <atomic>
#include <memory>

#include "ChildProcess.h"
#include "FakeDialogProgram.h"
#include "TestAudio.h"
#endif
// Every system's: the Windows build sets APPDATA through it too.
#include "UserDataVariable.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr clap::Id Output = 8;

// The centre of the Output knob in the window: the panel sits at the window's
// left edge, below the bar (32 pixels).
int OutputKnobX() {
    const PanelArea& area = PreampParameters[Output].panelArea;
    return static_cast<int>((area.x1 + area.x2) / 2);
}
int OutputKnobY() {
    const PanelArea& area = PreampParameters[Output].panelArea;
    return 32 + static_cast<int>((area.y1 + area.y2) / 2);
}

class ClapEditor : public ClapFixture {
protected:
    static void SetUpTestSuite() { window = new HostWindow; }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        if (!window->ok()) GTEST_SKIP() << "no window system to open the editor in";
        ClapFixture::SetUp();
        gui = instance->Ext<clap::PluginGui>(clap::ExtGui);
        ASSERT_NE(gui, nullptr);
    }

    bool open() {
        const clap::Plugin* plugin = &instance->Plugin();
        const char* api = nullptr;
        bool floating = true;
        if (!gui->getPreferredApi(plugin, &api, &floating) || floating) return false;
        if (!gui->isApiSupported(plugin, api, false) || !gui->create(plugin, api, false)) return false;
        clap::Window parent{};
        parent.api = api;
#if defined(_WIN32)
        parent.win32 = window->parentHandle();
#else
        parent.x11 = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window->parentHandle()));
#endif
        return gui->setParent(plugin, &parent) && gui->show(plugin);
    }

    // The host's loop for a while: its timers fire, as they would every 16 ms.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            instance->RunTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }

    static HostWindow* window;
    const clap::PluginGui* gui = nullptr;
};

HostWindow* ClapEditor::window = nullptr;

TEST_F(ClapEditor, DragOnAKnobIsOneGestureTheHostHearsAndTheInstanceTakes) {
    ASSERT_TRUE(open());
    const clap::Plugin* plugin = &instance->Plugin();
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->getSize(plugin, &width, &height));
    EXPECT_EQ(width, static_cast<std::uint32_t>(PanelWidth));
    // The bar (32 pixels) above the panel.
    EXPECT_EQ(height, static_cast<std::uint32_t>(32 + PanelHeight));
    // The host's scale sizes the panel; a value that says nothing is refused.
    EXPECT_TRUE(gui->setScale(plugin, 2.0));
    ASSERT_TRUE(gui->getSize(plugin, &width, &height));
    EXPECT_EQ(width, static_cast<std::uint32_t>(2 * PanelWidth));
    EXPECT_EQ(height, static_cast<std::uint32_t>(2 * (32 + PanelHeight)));
    EXPECT_FALSE(gui->setScale(plugin, 0.0));
    EXPECT_TRUE(gui->setScale(plugin, 1.0));
    ASSERT_TRUE(gui->getSize(plugin, &width, &height));
    EXPECT_EQ(width, static_cast<std::uint32_t>(PanelWidth));
    EXPECT_FALSE(gui->canResize(plugin));
    clap::GuiResizeHints hints{true, true, true, 1, 1};
    ASSERT_TRUE(gui->getResizeHints(plugin, &hints));
    EXPECT_FALSE(hints.canResizeHorizontally || hints.canResizeVertically || hints.preserveAspectRatio);
    ASSERT_EQ(host.timers.size(), 1u);
#if !defined(_WIN32)
    EXPECT_EQ(host.watchedFds.size(), 1u);
#endif
    settle();
    const double before = *instance->Value(Output);

    const int flushesAsked = host.flushRequests.load();
    window->press(OutputKnobX(), OutputKnobY());
    settle();
    window->move(OutputKnobX(), OutputKnobY() + 20);
    settle();
    window->move(OutputKnobX(), OutputKnobY() + 40);
    settle();
    window->release();
    settle();
    EXPECT_GT(host.flushRequests.load(), flushesAsked);

    const std::vector<HeardEvent> heard = instance->Flush({});
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), (HeardEvent{clap::EventParamGestureBeginType, Output, 0}));
    EXPECT_EQ(heard.back(), (HeardEvent{clap::EventParamGestureEndType, Output, 0}));
    for (std::size_t k = 1; k + 1 < heard.size(); ++k) {
        EXPECT_EQ(heard[k].type, clap::EventParamValueType) << k;
        EXPECT_EQ(heard[k].id, Output) << k;
    }
    // The flush applied what the panel set: the host reads the last value.
    const double after = heard[heard.size() - 2].value;
    EXPECT_LT(after, before);
    EXPECT_EQ(instance->Value(Output), after);
    EXPECT_TRUE(instance->Flush({}).empty()) << "each edit is told once";

    // A value the host sets reaches the panel: dragging again starts there.
    instance->Flush({{0, Output, 12}});
    settle();
    window->press(OutputKnobX(), OutputKnobY());
    settle();
    window->move(OutputKnobX(), OutputKnobY() + 10);
    settle();
    window->release();
    settle();
    const std::vector<HeardEvent> again = instance->Flush({});
    ASSERT_GE(again.size(), 3u);
    EXPECT_LT(again[1].value, 12.0);
    EXPECT_GT(again[1].value, 12.0 - (before - after)) << "a quarter of the first drag's way down from 12";

    gui->destroy(plugin);
    EXPECT_TRUE(host.timers.empty());
    EXPECT_TRUE(host.watchedFds.empty());
}

// Hidden, the panel's window is unmapped and its timer stops; shown, both
// come back. A scale the panel cannot take as it is is refused, so that the
// host scales instead, and leaves the size as it was.
TEST_F(ClapEditor, HideUnmapsThePanelAndUnusableScalesAreRefused) {
    ASSERT_TRUE(open());
    const clap::Plugin* plugin = &instance->Plugin();
    EXPECT_TRUE(window->childShown());
    EXPECT_TRUE(gui->hide(plugin));
    EXPECT_FALSE(window->childShown());
    EXPECT_TRUE(host.timers.empty());
    EXPECT_TRUE(gui->show(plugin));
    EXPECT_TRUE(window->childShown());
    EXPECT_EQ(host.timers.size(), 1u);

    EXPECT_TRUE(gui->setScale(plugin, 1.5));
    for (const double scale : {0.5, 0.999, 3.5, 0.0, -2.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(scale);
        EXPECT_FALSE(gui->setScale(plugin, scale));
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(gui->getSize(plugin, &width, &height));
        EXPECT_EQ(width, static_cast<std::uint32_t>(1.5 * PanelWidth));
        EXPECT_EQ(height, static_cast<std::uint32_t>(1.5 * (32 + PanelHeight))) << "the bar and the panel";
    }
    gui->destroy(plugin);
}

// Without the host's timer nothing would ever draw the panel: create is
// refused, as for a host that has no timers at all.
TEST_F(ClapEditor, NoEditorWhenTheHostRefusesTheTimer) {
    host.refusesTimers = true;
    const char* api = nullptr;
    bool floating = false;
    ASSERT_TRUE(gui->getPreferredApi(&instance->Plugin(), &api, &floating));
    EXPECT_FALSE(gui->create(&instance->Plugin(), api, false));
    host.refusesTimers = false;
    EXPECT_TRUE(gui->create(&instance->Plugin(), api, false));
    EXPECT_EQ(host.timers.size(), 1u);
    gui->destroy(&instance->Plugin());
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(ClapEditor, NoEditorWhereTheHostCannotDriveOne) {
    ClapTestHost bare;
    bare.offersEditorSupport = false;
    ClapTestInstance other(clapLibrary(), bare);
    const auto* otherGui = other.Ext<clap::PluginGui>(clap::ExtGui);
    ASSERT_NE(otherGui, nullptr);
    const char* api = nullptr;
    bool floating = false;
    ASSERT_TRUE(otherGui->getPreferredApi(&other.Plugin(), &api, &floating));
    EXPECT_FALSE(otherGui->create(&other.Plugin(), api, false));
    EXPECT_FALSE(otherGui->create(&other.Plugin(), "cocoa", false));
    EXPECT_FALSE(otherGui->isApiSupported(&other.Plugin(), api, true));
}

}  // namespace

namespace {

// The user's presets folder, pointed at a scratch folder for the test.
class ClapEditorUserPresets : public ClapEditor {
protected:
    void SetUp() override {
        const char* before = std::getenv(kDataVariable);
        savedData = before ? before : "";
        SetVariable(kDataVariable, scratch.path().string());
        ClapEditor::SetUp();
    }
    void TearDown() override {
        ClapEditor::TearDown();
        SetVariable(kDataVariable, savedData);
    }
    std::filesystem::path Folder() const { return userpresets::DefaultFolder(); }
    // A right click on the panel away from its controls opens its menu.
    void openMenu() {
        window->press(50, 50, true);
        settle();
        window->release(true);
        settle();
    }

    ScratchDirectory scratch;
    std::string savedData;
};

// Keys reach the editor once it is clicked: the menu follows the arrows and
// Enter, "Save preset…" takes a name typed into its field, and the preset
// saved in the CLAP editor is the user's preset everywhere: listed and
// loaded from the menu (the host hears the values), and rendered by name by
// grombler-render (the state the VST 2.x plug-in takes from it is the one saved).
TEST_F(ClapEditorUserPresets, SavedByKeysInTheEditorAndLoadedFromItsMenu) {
    ASSERT_TRUE(open());
    settle();
    instance->Flush({{0, Output, -6}});
    settle();
    openMenu();
    EXPECT_TRUE(window->keysGoInside()) << "the click gave the editor's window the keys";
    window->key(HostKey::Up);  // the last item: "Save preset…", the folder being empty
    settle();
    window->key(HostKey::Return);
    settle();
    window->type("Cross");
    window->key(HostKey::Return);
    settle();
    ASSERT_TRUE(std::filesystem::exists(Folder() / "Cross.fxp"));

    instance->Flush({{0, Output, 0}});
    settle();
    instance->Flush({});
    openMenu();
    window->key(HostKey::Up);  // "Save preset…"
    settle();
    window->key(HostKey::Up);  // "Cross"
    settle();
    window->key(HostKey::Return);
    settle();
    const std::vector<HeardEvent> heard = instance->Flush({});
    bool outputSet = false;
    for (const HeardEvent& event : heard)
        outputSet |= event.type == clap::EventParamValueType && event.id == Output && event.value == -6;
    EXPECT_TRUE(outputSet) << "loading the preset set Output back to -6 dB";
    EXPECT_EQ(instance->Value(Output), -6);
    gui->destroy(&instance->Plugin());

#if defined(GROMBLER_RENDER_PATH)
    const std::filesystem::path rendered = scratch.path() / "rendered.fxp";
    const ProgramResult render = runProgram({GROMBLER_RENDER_PATH, "-q", "--plugin", GROMBLER_VST2_PATH, "--preset",
                                             "Cross", "--save-preset", rendered.string()},
                                            {std::string(kDataVariable) + "=" + scratch.path().string()});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const std::int32_t id = static_cast<std::int32_t>(presetfile::FourCharacters("GM10"));
    EXPECT_EQ(presetfile::ReadProgramChunk(rendered, id), presetfile::ReadProgramChunk(Folder() / "Cross.fxp", id));
#else
    std::printf("note: this build has no grombler-render; the preset was not rendered by name\n");
#endif
}

}  // namespace

#if !defined(_WIN32)
namespace {

// A stand-in file dialog first on PATH and the recent list in a scratch
// folder, for loading a user's impulse response from the editor's menu.
class ClapEditorCabinetFile : public ClapEditor {
protected:
    void SetUp() override {
        const char* before = std::getenv("XDG_CONFIG_HOME");
        savedConfig = before ? before : "";
        setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        dialog = std::make_unique<FakeDialogProgram>(scratch / "bin");
        ClapEditor::SetUp();
    }
    void TearDown() override {
        ClapEditor::TearDown();
        dialog.reset();
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }

    ScratchDirectory scratch;
    std::unique_ptr<FakeDialogProgram> dialog;
    std::string savedConfig;
};

// The file picked in the dialog is read on the main thread and taken by the
// instance while its audio thread runs blocks (the thread-sanitizer preset
// checks the two apart): Cabinet goes on and Cabinet Type to User, and the
// state carries the response.
TEST_F(ClapEditorCabinetFile, APickedFileLoadsWhileAudioRuns) {
    const std::filesystem::path response = scratch / "room.wav";
    Audio audio{1, 48000, std::vector<float>(480, 0.0f)};
    for (std::size_t n = 0; n < audio.samples.size(); ++n) audio.samples[n] = 0.5f / static_cast<float>(n + 1);
    writeAudio(response, audio, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    dialog->Install("echo '" + response.string() + "'");
    const std::size_t before = instance->Save().value().size();

    ASSERT_TRUE(instance->Activate(48000.0, 256));
    std::atomic<bool> done{false};
    std::thread audioThread([&] {
        std::vector<float> input(256, 0.1f), left(256), right(256);
        const float* in[2] = {input.data(), input.data()};
        float* out[2] = {left.data(), right.data()};
        while (!done.load()) instance->Process(in, out, 256);
    });
    ASSERT_TRUE(open());
    settle();
    window->press(50, 50, true);
    settle();
    window->release(true);
    settle();
    window->key(HostKey::Up);  // "Save preset…", the last item
    settle();
    window->key(HostKey::Up);  // "Load impulse response…": no recent file yet
    settle();
    window->key(HostKey::Return);
    // The dialog answers at once; the timer's next rounds take its answer.
    for (int round = 0; round < 10 && instance->Value(ParameterNamed("Cabinet").id) != 1; ++round) settle();
    done.store(true);
    audioThread.join();
    EXPECT_EQ(instance->Value(ParameterNamed("Cabinet").id), 1);
    EXPECT_EQ(instance->Value(ParameterNamed("Cabinet Type").id), 5);
    EXPECT_GT(instance->Save().value().size(), before) << "the state carries the response";
    gui->destroy(&instance->Plugin());
}

}  // namespace
#endif
