// SPDX-License-Identifier: GPL-3.0-or-later
// A user's preset made in one format is the same sound in every other: saved
// by mouse and keys from the panel in the VST3 view, it is loaded by the CLAP
// plug-in's preset-load from its file, set on the LV2 plug-in's ports as the
// LV2 UI's panel sets them, rendered by name by grombler-render (the VST 2.x
// plug-in) and listed among the VST3 programs; every render of the same input
// is the VST3 render bit for bit.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Before Xlib, whose None macro would rename the parameter table's enumerators.
#include "ClapTestHost.h"
#include "RawLv2Host.h"
#include "Vst3Host.h"
#include "effect/HostParameters.h"
#include "effect/PresetChunk.h"
#include "lv2/Lv2Identity.h"
#include "platform/vst2/UserPresets.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/ui/ui.h>
#include <sndfile.h>

#include "ChildProcess.h"
#include "HostWindow.h"
#include "ScratchDirectory.h"
#include "TestAudio.h"

namespace {

using namespace vst3host;

constexpr double kRate = 48000;
// grombler-render's block; every host here runs the same blocks.
constexpr std::size_t kBlock = 512;
constexpr std::size_t kFrames = 8 * kBlock;
constexpr const char* kPresetName = "Crossed";

// Non-default values set through the VST3 controller before the save, in
// each parameter's own units.
struct Setting {
    int index;
    double value;
};
const Setting kSettings[] = {{ParameterIndex("Gain"), 0.6},
                             {ParameterIndex("Treble"), 0.8},
                             {ParameterIndex("Output"), -4.5},
                             {ParameterIndex("Oversample"), 1}};

// Both channels of a render, the left then the right.
struct StereoRender {
    std::vector<float> left, right;
};

// The first frame where two renders of one channel differ in their bits;
// the length when they do not.
std::size_t FirstDifference(const std::vector<float>& actual, const std::vector<float>& expected) {
    if (actual.size() != expected.size()) return 0;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0) return i;
    return actual.size();
}

void ExpectSameBits(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    EXPECT_EQ(FirstDifference(actual, expected), expected.size()) << what << ": first different frame";
}

// The LV2 UI in the host's window, as a host embeds it: what it writes to
// the plug-in's ports is kept, each port's last value.
class Lv2UiInWindow {
public:
    explicit Lv2UiInWindow(void* parent) {
        library = dlopen(GROMBLER_LV2_UI, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        descriptor = entry != nullptr ? entry(0) : nullptr;
        if (descriptor == nullptr) return;
        idler = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
        parentFeature = LV2_Feature{LV2_UI__parent, parent};
        const LV2_Feature* features[] = {&parentFeature, nullptr};
        handle = descriptor->instantiate(descriptor, lv2glue::kPluginUri, GROMBLER_LV2_BUNDLE, Write, this, &widget,
                                         features);
    }
    ~Lv2UiInWindow() {
        if (handle != nullptr) descriptor->cleanup(handle);
        if (library != nullptr) dlclose(library);
    }
    Lv2UiInWindow(const Lv2UiInWindow&) = delete;
    Lv2UiInWindow& operator=(const Lv2UiInWindow&) = delete;

    bool ok() const { return handle != nullptr && idler != nullptr; }
    // The host tells the UI a port's value.
    void show(std::uint32_t port, float value) { descriptor->port_event(handle, port, sizeof value, 0, &value); }
    // The host's idle calls for a while.
    void settle() {
        for (int round = 0; round < 10; ++round) {
            idler->idle(handle);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::map<std::uint32_t, float> written;

private:
    static void Write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t format,
                      const void* buffer) {
        if (format == 0 && size == sizeof(float))
            static_cast<Lv2UiInWindow*>(controller)->written[port] = *static_cast<const float*>(buffer);
    }

    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idler = nullptr;
    LV2_Feature parentFeature{};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle handle = nullptr;
};

class CrossFormatUserPreset : public ::testing::Test {
protected:
    static void SetUpTestSuite() { window = new HostWindow; }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        if (!window->ok()) GTEST_SKIP() << "no window system to open the VST3 editor in";
        // The user's presets in a scratch folder, and no user settings.
        setenv("XDG_DATA_HOME", scratch.path().string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", scratch.path().string().c_str(), 1);
        input = testSignal(1, static_cast<int>(kRate), kFrames).samples;
    }

    // The host's loop for a while: the panel's descriptor and its timer.
    void settle(RunLoopFrame& frame) {
        for (int round = 0; round < 10; ++round) {
            for (const auto& [handler, fd] : frame.loop.handlers) handler->onFDIsSet(fd);
            frame.loop.fireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The VST3 controller takes the settings; the panel saves them under the
    // name through its menu (a right click away from the controls, then the
    // keys: "Save preset…" is the last item while the folder is empty).
    void saveFromTheVst3Editor(Instance& plugin) {
        RecordingHandler handler;
        ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
        for (const Setting& setting : kSettings) {
            const PreampParameter& parameter = PreampParameters[static_cast<std::size_t>(setting.index)];
            ASSERT_EQ(
                plugin.controller->setParamNormalized(parameter.id, ParameterNormalised(parameter, setting.value)),
                kResultOk)
                << parameter.name;
        }
        IPlugView* view = plugin.controller->createView("editor");
        ASSERT_NE(view, nullptr);
        RunLoopFrame frame;
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
        ASSERT_EQ(view->attached(window->parentHandle(), "X11EmbedWindowID"), kResultOk);
        settle(frame);
        window->press(50, 50, true);
        settle(frame);
        window->release(true);
        settle(frame);
        EXPECT_TRUE(window->keysGoInside()) << "the click gave the editor's window the keys";
        window->key(HostKey::Up);
        settle(frame);
        window->key(HostKey::Return);
        settle(frame);
        window->type(kPresetName);
        window->key(HostKey::Return);
        settle(frame);
        view->removed();
        view->setFrame(nullptr);
        view->release();
        plugin.controller->setComponentHandler(nullptr);
    }

    // The VST3 render: the host hands the processor the edits it made
    // through the controller in a block, then restarts it, as the plug-in
    // asks when Oversample changes (which waits for the restart, keeping
    // the latency the host knows).
    StereoRender renderVst3(Instance& plugin) {
        ParamChanges changes;
        for (const Setting& setting : kSettings) {
            const std::uint32_t id = PreampParameters[static_cast<std::size_t>(setting.index)].id;
            changes.add(id, 0, plugin.controller->getParamNormalized(id));
        }
        StereoRender out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
        if (!plugin.start(kRate, kBlock, kSample32)) {
            ADD_FAILURE() << "the VST3 processor did not start";
            return out;
        }
        std::vector<float> silence(kBlock);
        float* silent[2] = {silence.data(), silence.data()};
        float* discarded[2] = {out.left.data(), out.right.data()};
        EXPECT_EQ(plugin.process(silent, discarded, kBlock, &changes), kResultOk);
        plugin.stop();
        if (!plugin.start(kRate, kBlock, kSample32)) {
            ADD_FAILURE() << "the VST3 processor did not restart";
            return out;
        }
        for (std::size_t at = 0; at < kFrames; at += kBlock) {
            float* inputs[2] = {input.data() + at, input.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            EXPECT_EQ(plugin.process(inputs, outputs, kBlock), kResultOk);
        }
        plugin.stop();
        return out;
    }

    StereoRender renderClap(ClapTestInstance& clap) {
        StereoRender out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
        if (!clap.Activate(kRate, kBlock)) {
            ADD_FAILURE() << "the CLAP plug-in did not activate";
            return out;
        }
        for (std::size_t at = 0; at < kFrames; at += kBlock) {
            const float* inputs[2] = {input.data() + at, input.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            clap.Process(inputs, outputs, kBlock);
        }
        clap.Deactivate();
        return out;
    }

    // The LV2 plug-in's ports as the LV2 UI leaves them: the UI is shown the
    // defaults, then loads the preset from its panel's menu (a right click,
    // then the keys: "Save preset…" is last and the preset just above it).
    PresetSettings portsFromTheLv2UiMenu() {
        PresetSettings ports{};
        for (std::size_t p = 0; p < PreampParameters.size(); ++p) ports[p] = PreampParameters[p].defaultValue;
        Lv2UiInWindow ui(window->parentHandle());
        if (!ui.ok()) {
            ADD_FAILURE() << "the LV2 UI did not open";
            return ports;
        }
        for (std::uint32_t p = 0; p < lv2glue::kControlCount; ++p)
            ui.show(lv2glue::ControlPort(p), static_cast<float>(ports[p]));
        ui.settle();
        window->press(50, 50, true);
        ui.settle();
        window->release(true);
        ui.settle();
        window->key(HostKey::Up);
        ui.settle();
        window->key(HostKey::Up);
        ui.settle();
        window->key(HostKey::Return);
        ui.settle();
        EXPECT_FALSE(ui.written.empty()) << "the LV2 UI's load wrote no port";
        for (const auto& [port, value] : ui.written)
            if (lv2glue::IsControlPort(port)) ports[lv2glue::ControlOfPort(port)] = value;
        return ports;
    }

    // The LV2 plug-in renders the left output of the input on both inputs.
    std::vector<float> renderLv2(const PresetSettings& ports) {
        RawLv2Host host(GROMBLER_LV2_DSP);
        RawLv2Instance lv2(host, kRate, kBlock);
        std::vector<float> left;
        if (!lv2.Valid()) {
            ADD_FAILURE() << "no LV2 instance";
            return left;
        }
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            lv2.Control(static_cast<std::uint32_t>(p)) = static_cast<float>(ports[p]);
        for (std::size_t at = 0; at < kFrames; at += kBlock) {
            const std::vector<float> block(input.begin() + static_cast<std::ptrdiff_t>(at),
                                           input.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
            const std::vector<float> rendered = lv2.Run(block);
            left.insert(left.end(), rendered.begin(), rendered.end());
        }
        return left;
    }

    // grombler-render of the input as a stereo float file, the preset by name.
    StereoRender renderByName() {
        Audio stereo{2, static_cast<int>(kRate), {}};
        for (const float sample : input) stereo.samples.insert(stereo.samples.end(), {sample, sample});
        writeAudio(scratch / "in.wav", stereo, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        const ProgramResult run =
            runProgram({GROMBLER_RENDER_PATH, "-q", "--plugin", GROMBLER_VST2_PATH, (scratch / "in.wav").string(),
                        "--preset", kPresetName, "-o", (scratch / "out.wav").string()},
                       {"XDG_DATA_HOME=" + scratch.path().string(), "XDG_CONFIG_HOME=" + scratch.path().string()});
        StereoRender out;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (run.exitCode != 0) return out;
        const Audio rendered = readAudio(scratch / "out.wav");
        EXPECT_EQ(rendered.channels, 2);
        for (std::size_t frame = 0; frame < rendered.frames(); ++frame) {
            out.left.push_back(rendered.at(frame, 0));
            out.right.push_back(rendered.at(frame, 1));
        }
        return out;
    }

    static HostWindow* window;
    ScratchDirectory scratch;
    std::vector<float> input;
};

HostWindow* CrossFormatUserPreset::window = nullptr;

TEST_F(CrossFormatUserPreset, SavedInTheVst3EditorSoundsTheSameInEveryFormat) {
    Module module{GROMBLER_VST3_MODULE};
    Instance vst3{module.factory};
    ASSERT_TRUE(vst3.initialized);
    saveFromTheVst3Editor(vst3);
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path file = userpresets::FileOf(userpresets::DefaultFolder(), kPresetName);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::vector<std::uint8_t> chunk =
        userpresets::ReadChunk(file, OurPresetIdentity().uniqueId, PresetChunkProblem);
    const PresetSettings saved = PresetSettingsOf(chunk);
    for (const Setting& setting : kSettings)
        EXPECT_EQ(saved[static_cast<std::size_t>(setting.index)], setting.value)
            << PreampParameters[static_cast<std::size_t>(setting.index)].name << " as saved";
    const StereoRender vst3Render = renderVst3(vst3);
    // The settings the processor renders with: the preset's, byte for byte.
    const std::vector<unsigned char> vst3State = vst3.state();
    EXPECT_EQ(std::vector<unsigned char>(chunk.begin(), chunk.end()), vst3State);

    {
        SCOPED_TRACE("CLAP, preset-load from the file");
        ClapLibrary library(GROMBLER_CLAP_PATH);
        ASSERT_TRUE(library.Loaded());
        ClapTestHost host;
        ClapTestInstance clap(library, host);
        ASSERT_TRUE(clap.Valid());
        const auto* presetLoad = clap.Ext<clap::PluginPresetLoad>(clap::ExtPresetLoad);
        ASSERT_NE(presetLoad, nullptr);
        ASSERT_TRUE(presetLoad->fromLocation(&clap.Plugin(), clap::PresetLocationFile, file.c_str(), nullptr));
        // The CLAP state is the settings chunk and the bypass switch after it.
        const std::optional<std::vector<unsigned char>> clapState = clap.Save();
        ASSERT_TRUE(clapState.has_value());
        ASSERT_GE(clapState->size(), vst3State.size());
        EXPECT_EQ(std::vector<unsigned char>(clapState->begin(),
                                             clapState->begin() + static_cast<std::ptrdiff_t>(vst3State.size())),
                  vst3State);
        const StereoRender clapRender = renderClap(clap);
        ExpectSameBits(clapRender.left, vst3Render.left, "CLAP left");
        ExpectSameBits(clapRender.right, vst3Render.right, "CLAP right");
    }

    {
        SCOPED_TRACE("LV2, loaded from the LV2 UI's menu");
        const PresetSettings ports = portsFromTheLv2UiMenu();
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            EXPECT_EQ(static_cast<float>(ports[p]), static_cast<float>(saved[p])) << PreampParameters[p].name;
        ExpectSameBits(renderLv2(ports), vst3Render.left, "LV2 left");
    }

    {
        SCOPED_TRACE("grombler-render --preset");
        const StereoRender byName = renderByName();
        ExpectSameBits(byName.left, vst3Render.left, "grombler-render left");
        ExpectSameBits(byName.right, vst3Render.right, "grombler-render right");
    }

    // A VST3 instance made now lists it among its programs.
    Instance later{module.factory};
    IUnitInfo* units = Query<IUnitInfo>(later.component, iid::IUnitInfo);
    ASSERT_NE(units, nullptr);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, &list), kResultOk);
    std::vector<std::string> names;
    for (int32 index = 0; index < list.programCount; ++index) {
        char16 name[128] = {};
        EXPECT_EQ(units->getProgramName(list.id, index, name), kResultOk);
        names.push_back(Narrow(name));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), kPresetName), names.end()) << "the VST3 program list";
    units->release();

    // A silent render would match trivially.
    float peak = 0;
    for (const float sample : vst3Render.left) peak = std::max(peak, std::fabs(sample));
    EXPECT_GT(peak, 0.01f);
}

}  // namespace
