// SPDX-License-Identifier: GPL-3.0-or-later
// The program list as a VST3 host uses it: the factory bank then the user's
// presets (made here in a scratch data folder), a damaged one listed and
// never loaded, the Program parameter selecting each one through the
// processor's queue and through the controller with the state the panel's
// load of that preset leaves, the answers to bad indexes and ids, a preset
// saved later joining the list after the host is told, and selections from
// the UI thread beside the audio thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "TestSignals.h"
#include "UserDataVariable.h"
#include "Vst3Host.h"
#include "effect/FactoryPresets.h"
#include "effect/HostParameters.h"
#include "effect/PresetChunk.h"
#include "platform/vst2/UserPresets.h"

namespace {

using namespace vst3host;

// Checks the program list by driving real plug-in instances from the module's factory against a
// throwaway preset folder. A selection is a normalised step, index / (count - 1), and reaches the
// instance either in a process block's change queue or through the controller, whose edits the
// host handler collects for a later block. The result is judged by comparing saved state bytes
// with those of a fresh instance given the same settings one parameter at a time. Presets wanted
// in the first list are saved before the instance is made. Later changes to the folder show up
// only after the manual run loop's timers are fired.
constexpr ParamID kProgram = 101;
constexpr int32 kList = 1;
constexpr int32 kBlock = 256;
// Factory programs come first and indexes start at 0, so this is also the index of the first user
// preset. With one user preset the list has kFactoryCount + 1 entries, and the selector has
// kFactoryCount steps.
const auto kFactoryCount = static_cast<int32>(FactoryPresetBank().size());

// A host's component handler that also takes the unit news, recording both,
// and keeps the edits it is sent for the processor's next block, as a host
// forwards them. It outlives the instance it is given to.
class UnitHostHandler final : public IComponentHandler, public IUnitHandler {
public:
    // Both bases carry their own FUnknown, so each interface is answered with a cast to its own
    // base: the two pointers differ, and a caller given the wrong one would call through the wrong
    // table. FUnknown itself is answered through IComponentHandler.
    tresult VST3_CALL queryInterface(const char* id, void** obj) override {
        *obj = nullptr;
        if (iid::FUnknown.Is(id) || iid::IComponentHandler.Is(id)) *obj = static_cast<IComponentHandler*>(this);
        if (iid::IUnitHandler.Is(id)) *obj = static_cast<IUnitHandler*>(this);
        return *obj != nullptr ? kResultOk : kNoInterface;
    }
    // The count is constant and nothing deletes the handler: it lives on the test's stack. Tests
    // declare it before the Instance, so that it is destroyed after it.
    uint32 VST3_CALL addRef() override { return 1; }
    uint32 VST3_CALL release() override { return 1; }
    tresult VST3_CALL beginEdit(ParamID) override { return kResultOk; }
    // Edits are kept at frame 0, so a block given this queue applies them from its start. The
    // count is separate from the queue, so clearing the queue does not lose how many edits were
    // sent.
    tresult VST3_CALL performEdit(ParamID id, ParamValue value) override {
        forwarded.add(id, 0, value);
        ++performed;
        return kResultOk;
    }
    tresult VST3_CALL endEdit(ParamID) override { return kResultOk; }
    // Restart requests are only recorded, never acted on; a test that needs the plug-in restarted
    // or read again does so itself.
    tresult VST3_CALL restartComponent(int32 flags) override {
        restarts.push_back(flags);
        return kResultOk;
    }
    tresult VST3_CALL notifyUnitSelection(int32) override { return kResultOk; }
    tresult VST3_CALL notifyProgramListChange(int32 listId, int32 programIndex) override {
        listChanges.emplace_back(listId, programIndex);
        return kResultOk;
    }

    // Grows with each edit until a test clears it; handing it to a block does not empty it here.
    ParamChanges forwarded;
    int performed = 0;
    std::vector<int32> restarts;
    std::vector<std::pair<int32, int32>> listChanges;
};

// The settings of a user preset that no factory preset has.
PresetSettings UserSettings(double gain, double treble) {
    PresetSettings settings{};
    // Starting from the defaults keeps the preset a complete, valid set of values in which only
    // entries 2 and 7 are chosen by the caller.
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) settings[p] = PreampParameters[p].defaultValue;
    settings[2] = gain;
    settings[7] = treble;
    return settings;
}

// Each test gets a new fixture, so presets saved by one are not seen by the next. Instances are
// locals of the test body and are gone before the module member is destroyed.
class Vst3Programs : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv(kDataVariable);
        // Copied into a string because the pointer from getenv may stop being valid once the
        // environment is changed, which happens on the next line.
        savedData = before ? before : "";
        // This has to come before DefaultFolder is asked for, so that the folder created and used
        // is the scratch one and not the user's own.
        SetVariable(kDataVariable, (scratch / "data").string());
        std::filesystem::create_directories(userpresets::DefaultFolder());
    }
    void TearDown() override { SetVariable(kDataVariable, savedData); }

    // A failed ASSERT here returns from this helper only: the test is marked as failed but carries
    // on with its next line.
    void Save(const std::string& name, const PresetSettings& settings) {
        const PresetIdentity& identity = OurPresetIdentity();
        ASSERT_EQ(userpresets::Save(userpresets::DefaultFolder(), name, identity.uniqueId, identity.version,
                                    identity.parameterCount, PresetChunkOf(settings)),
                  "");
    }
    void SaveDamaged(const std::string& name) {
        // Written directly, since the normal save would produce a valid file. The stream is a
        // temporary, closed at the end of the statement, so the bytes are on disk before an
        // instance lists the folder.
        std::ofstream(userpresets::DefaultFolder() / (name + ".fxp"), std::ios::binary) << "not a program";
    }

    // The interface comes with a reference of its own, which the tests give back with release()
    // while the plug-in still exists.
    static IUnitInfo* Units(Instance& plugin) { return Query<IUnitInfo>(plugin.component, iid::IUnitInfo); }
    static std::string Name(IUnitInfo& units, int32 index) {
        // Zeroed first, so that a refused call yields an empty name and not stray memory. EXPECT
        // is used because ASSERT cannot appear in a function that returns a value.
        char16 name[128] = {};
        EXPECT_EQ(units.getProgramName(kList, index, name), kResultOk) << index;
        return Narrow(name);
    }
    static int32 Count(IUnitInfo& units) {
        ProgramListInfo info{};
        EXPECT_EQ(units.getProgramListInfo(0, &info), kResultOk);
        return info.programCount;
    }
    // A block of silence carrying the changes.
    static void Block(Instance& plugin, IParameterChanges* changes) {
        // Both input channels may share the one silent buffer because they are only read; the
        // outputs each need their own.
        std::vector<float> silence(kBlock), left(kBlock), right(kBlock);
        float* in[2] = {silence.data(), silence.data()};
        float* out[2] = {left.data(), right.data()};
        EXPECT_EQ(plugin.process(in, out, kBlock, changes), kResultOk);
    }
    // The state the panel's load of these settings leaves: each value as a
    // panel edit, normalised, through the host to the processor.
    std::vector<unsigned char> PanelLoadState(const PresetSettings& settings) {
        // A new instance each time, so nothing from an earlier program can leak into the
        // reference. Every parameter is queued at frame 0 and one block is run, because queued
        // changes take effect only in processing; the state is read after that.
        Instance plugin(module.factory);
        EXPECT_TRUE(plugin.start(48000, kBlock, kSample32));
        ParamChanges edits;
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            edits.add(PreampParameters[p].id, 0, ParameterNormalised(PreampParameters[p], settings[p]));
        Block(plugin, &edits);
        return plugin.state();
    }

    // Declared before the module, so destroyed after it: the folder is still there while the
    // module is being unloaded.
    ScratchDirectory scratch;
    std::string savedData;
    Module module{GROMBLER_VST3_MODULE};
};

TEST_F(Vst3Programs, ListTheFactoryBankThenTheUserPresetsInOneRootUnit) {
    Save("zeta", UserSettings(0.21, 0.3));
    Save("Alpha", UserSettings(0.77, 0.9));
    SaveDamaged("Broken");
    // A name on disk longer than the host's buffer: cut before a character
    // that would not fit whole (the guitar is two UTF-16 units).
    std::string longName(126, 'a');
    // These four bytes are one UTF-8 character. With 126 letters before it the name is 128 units,
    // leaving no room for the closing zero in a buffer of 128. Cutting at 127 would keep half of
    // the pair, so 126 letters are expected.
    for (const char byte : {'\xF0', '\x9F', '\x8E', '\xB8'}) longName.push_back(byte);
    // A copy of a valid preset under the long name, so the entry is listed without the damaged
    // mark.
    std::filesystem::copy_file(userpresets::FileOf(userpresets::DefaultFolder(), "zeta"),
                               userpresets::FileOf(userpresets::DefaultFolder(), longName));
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.initialized);
    IUnitInfo* units = Units(plugin);
    ASSERT_NE(units, nullptr);

    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, &unit), kResultOk);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(unit.programListId, kList);
    ASSERT_EQ(units->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, &list), kResultOk);
    EXPECT_EQ(list.id, kList);
    EXPECT_EQ(Narrow(list.name), "Presets");

    std::vector<std::string> expected;
    for (const FactoryPreset& preset : FactoryPresetBank()) expected.emplace_back(preset.name);
    // User presets are expected in an order that ignores case: the run of small letters comes
    // before "Alpha". Plain byte order would put both capitalised names ahead of it.
    expected.insert(expected.end(), {std::string(126, 'a'), "Alpha", "Broken (damaged)", "zeta"});
    ASSERT_EQ(list.programCount, static_cast<int32>(expected.size()));
    for (int32 index = 0; index < list.programCount; ++index) {
        EXPECT_EQ(Name(*units, index), expected[static_cast<std::size_t>(index)]);
        // The Program parameter shows the same names at its steps.
        char16 text[128];
        // The steps are spread evenly from 0 to 1: in a list of 5, index 2 is 2 / 4 = 0.5. The
        // four user presets above keep the divisor from being zero.
        const double value = static_cast<double>(index) / (list.programCount - 1);
        ASSERT_EQ(plugin.controller->getParamStringByValue(kProgram, value, text), kResultOk);
        EXPECT_EQ(Narrow(text), expected[static_cast<std::size_t>(index)]);
        ParamValue back = -1;
        // The text just produced is turned back into a value, which works as a check because every
        // name in this list is different.
        ASSERT_EQ(plugin.controller->getParamValueByString(kProgram, text, &back), kResultOk);
        EXPECT_DOUBLE_EQ(back, value);
        EXPECT_EQ(plugin.controller->normalizedParamToPlain(kProgram, value), index);
        EXPECT_DOUBLE_EQ(plugin.controller->plainParamToNormalized(kProgram, index), value);
    }

    // The selector: the last parameter, a list in the root unit, neither
    // automatable nor the bypass.
    const int32 parameters = plugin.controller->getParameterCount();
    ParameterInfo info{};
    ASSERT_EQ(plugin.controller->getParameterInfo(parameters - 1, &info), kResultOk);
    EXPECT_EQ(info.id, kProgram);
    EXPECT_EQ(Narrow(info.title), "Program");
    EXPECT_EQ(info.flags, ParameterFlag::kIsProgramChange | ParameterFlag::kIsList);
    // A stepped parameter counts the gaps between its values, so a list of n programs has n - 1
    // steps.
    EXPECT_EQ(info.stepCount, list.programCount - 1);
    EXPECT_EQ(info.unitId, kRootUnitId);
    units->release();
}

TEST_F(Vst3Programs, EachProgramLeavesThePanelLoadsStateByQueueAndByController) {
    const PresetSettings user = UserSettings(0.33, 0.95);
    Save("Mine", user);
    std::vector<PresetSettings> settings;
    for (const FactoryPreset& preset : FactoryPresetBank()) settings.push_back(preset.values);
    // Appended last to match the list, where the user's only preset follows the bank;
    // settings[index] is then what program index should load.
    settings.push_back(user);
    const auto count = static_cast<int32>(settings.size());

    for (int32 index = 0; index < count; ++index) {
        SCOPED_TRACE("program " + std::to_string(index));
        const std::vector<unsigned char> reference = PanelLoadState(settings[static_cast<std::size_t>(index)]);
        const double value = static_cast<double>(index) / (count - 1);

        // From the processor's queue alone (automation, or a host that
        // tells the processor only).
        Instance queued(module.factory);
        ASSERT_TRUE(queued.start(48000, kBlock, kSample32));
        ParamChanges selection;
        selection.add(kProgram, 0, value);
        Block(queued, &selection);
        // State is compared byte for byte, so a value that took a different rounding path from the
        // panel's would fail here even if it sounded the same.
        EXPECT_EQ(queued.state(), reference);

        // Set on the controller: its edits reach the processor through the
        // host, which then also queues the selection (as Ardour does); the
        // values are taken once and the controller shows them.
        UnitHostHandler host;
        Instance controlled(module.factory);
        // The handler has to be in place before the selection, or the controller would have
        // nowhere to send its edits.
        ASSERT_EQ(controlled.controller->setComponentHandler(&host), kResultOk);
        ASSERT_TRUE(controlled.start(48000, kBlock, kSample32));
        ASSERT_EQ(controlled.controller->setParamNormalized(kProgram, value), kResultOk);
        // Exactly one edit per preamp parameter: the count leaves no room for a repeated value or
        // for an edit of the selector itself.
        EXPECT_EQ(host.performed, static_cast<int>(PreampParameters.size()));
        // Queued behind the parameter edits at the same frame, so the processor meets a selection
        // whose values it has already been given.
        host.forwarded.add(kProgram, 0, value);
        Block(controlled, &host.forwarded);
        EXPECT_EQ(controlled.state(), reference);
        EXPECT_DOUBLE_EQ(controlled.controller->getParamNormalized(kProgram), value);
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            EXPECT_DOUBLE_EQ(
                controlled.controller->getParamNormalized(PreampParameters[p].id),
                std::clamp(ParameterNormalised(PreampParameters[p], settings[static_cast<std::size_t>(index)][p]), 0.0,
                           1.0))
                << p;

        // The queue first, then the controller: nothing sent twice; the host
        // hears of the shown values at the next tick.
        ManualRunLoop loop;
        UnitHostHandler bothHost;
        Instance both(module.factory, &loop);
        ASSERT_EQ(both.controller->setComponentHandler(&bothHost), kResultOk);
        ASSERT_TRUE(both.start(48000, kBlock, kSample32));
        Block(both, &selection);
        ASSERT_EQ(both.controller->setParamNormalized(kProgram, value), kResultOk);
        // The processor already loaded this program from its queue, so the controller must not
        // send the values again.
        EXPECT_EQ(bothHost.performed, 0);
        loop.fireTimers();
        // Searched for in the whole record, since other restart requests may have come before or
        // after it.
        EXPECT_NE(std::find(bothHost.restarts.begin(), bothHost.restarts.end(), RestartFlag::kParamValuesChanged),
                  bothHost.restarts.end());
        EXPECT_EQ(both.state(), reference);
    }
}

TEST_F(Vst3Programs, ADamagedPresetChangesNothing) {
    SaveDamaged("Broken");
    UnitHostHandler host;
    Instance plugin(module.factory);
    ASSERT_EQ(plugin.controller->setComponentHandler(&host), kResultOk);
    ASSERT_TRUE(plugin.start(48000, kBlock, kSample32));
    IUnitInfo* units = Units(plugin);
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(Count(*units), kFactoryCount + 1);
    ASSERT_EQ(Name(*units, kFactoryCount), "Broken (damaged)");
    const std::vector<unsigned char> before = plugin.state();
    const double gainBefore = plugin.controller->getParamNormalized(2);

    ParamChanges selection;
    // 1.0 is the last step, and the damaged preset is the last entry, being the only one in the
    // user's folder.
    selection.add(kProgram, 0, 1.0);
    Block(plugin, &selection);
    EXPECT_EQ(plugin.controller->setParamNormalized(kProgram, 1.0), kResultOk);
    EXPECT_EQ(host.performed, 0);
    // Selected again after the controller has been asked too, so a load put off by the first
    // attempt or left pending by the controller would show in the state.
    Block(plugin, &selection);
    EXPECT_EQ(plugin.state(), before);
    EXPECT_EQ(plugin.controller->getParamNormalized(2), gainBefore);
    units->release();
}

TEST_F(Vst3Programs, BadIndexesAndIdsAreRefused) {
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.initialized);
    IUnitInfo* units = Units(plugin);
    ASSERT_NE(units, nullptr);
    const int32 count = Count(*units);
    ASSERT_EQ(count, kFactoryCount);
    char16 text[128];
    UnitInfo unit{};
    ProgramListInfo list{};
    // A value no unit here has, so that finding the root's id in it later proves the successful
    // call wrote it.
    int32 unitId = 77;
    struct Case {
        const char* what;
        tresult answer;
        tresult expected;
    };
    // The calls are made in order while the array is built; the loop below only compares answers.
    // Order matters for what is checked afterwards: the refused selectUnit(3) follows the accepted
    // root, and the refused getUnitByBus calls follow the one that writes unitId, so neither may
    // disturb the earlier result.
    const Case cases[] = {
        {"unit 1", units->getUnitInfo(1, &unit), kInvalidArgument},
        {"unit -1", units->getUnitInfo(-1, &unit), kInvalidArgument},
        {"unit into null", units->getUnitInfo(0, nullptr), kInvalidArgument},
        {"list 1", units->getProgramListInfo(1, &list), kInvalidArgument},
        {"list into null", units->getProgramListInfo(0, nullptr), kInvalidArgument},
        {"name -1", units->getProgramName(kList, -1, text), kInvalidArgument},
        {"name past the end", units->getProgramName(kList, count, text), kInvalidArgument},
        {"name of another list", units->getProgramName(kList + 1, 0, text), kInvalidArgument},
        {"name into null", units->getProgramName(kList, 0, nullptr), kInvalidArgument},
        {"an attribute", units->getProgramInfo(kList, 0, "MediaType", text), kResultFalse},
        {"an attribute past the end", units->getProgramInfo(kList, count, "MediaType", text), kInvalidArgument},
        {"a null attribute", units->getProgramInfo(kList, 0, nullptr, text), kInvalidArgument},
        {"pitch names", units->hasProgramPitchNames(kList, 0), kResultFalse},
        {"a pitch name", units->getProgramPitchName(kList, 0, 60, text), kResultFalse},
        {"select the root", units->selectUnit(kRootUnitId), kResultOk},
        {"select unit 3", units->selectUnit(3), kInvalidArgument},
        {"unit of the output", units->getUnitByBus(kAudio, kOutput, 0, 1, &unitId), kResultOk},
        {"unit of bus 1", units->getUnitByBus(kAudio, kInput, 1, 0, &unitId), kInvalidArgument},
        {"unit of an event bus", units->getUnitByBus(kEvent, kInput, 0, 0, &unitId), kInvalidArgument},
        {"unit of channel 2", units->getUnitByBus(kAudio, kInput, 0, 2, &unitId), kInvalidArgument},
        {"unit into null", units->getUnitByBus(kAudio, kInput, 0, 0, nullptr), kInvalidArgument},
        {"program data", units->setUnitProgramData(kList, 0, nullptr), kNotImplemented},
        {"selection NaN", plugin.controller->setParamNormalized(kProgram, std::nan("")), kInvalidArgument},
        {"text of NaN", plugin.controller->getParamStringByValue(kProgram, std::nan(""), text), kInvalidArgument},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
    EXPECT_EQ(unitId, kRootUnitId);
    EXPECT_EQ(units->getSelectedUnit(), kRootUnitId);
    auto unknown = Wide("No such preset");
    ParamValue value = 0.5;
    EXPECT_EQ(plugin.controller->getParamValueByString(kProgram, unknown.data(), &value), kResultFalse);
    // Selections beyond the scale are held to it.
    ASSERT_EQ(plugin.controller->setParamNormalized(kProgram, 7.0), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(kProgram), 1.0);
    ASSERT_EQ(plugin.controller->setParamNormalized(kProgram, -3.0), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(kProgram), 0.0);
    EXPECT_EQ(plugin.controller->normalizedParamToPlain(kProgram, 7.0), count - 1);
    EXPECT_EQ(plugin.controller->plainParamToNormalized(kProgram, 1e9), 1.0);
    units->release();
}

TEST_F(Vst3Programs, APresetSavedLaterJoinsTheListOnceTheHostIsTold) {
    ManualRunLoop loop;
    UnitHostHandler host;
    Instance plugin(module.factory, &loop);
    ASSERT_EQ(plugin.controller->setComponentHandler(&host), kResultOk);
    IUnitInfo* units = Units(plugin);
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(Count(*units), kFactoryCount);
    // The folder is looked at a few times a second.
    const auto nextLook = [&loop] {
        // The wait comes first because a tick too soon after the last look may not read the folder
        // again.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        loop.fireTimers();
    };
    // A look at an unchanged folder must bring no news; without this, a notice sent on every look
    // would pass the checks below.
    nextLook();
    EXPECT_TRUE(host.listChanges.empty());

    Save("Later", UserSettings(0.6, 0.6));
    nextLook();
    ASSERT_EQ(host.listChanges.size(), 1u);
    EXPECT_EQ(host.listChanges[0].first, kList);
    EXPECT_EQ(host.restarts.back(), RestartFlag::kParamValuesChanged | RestartFlag::kParamTitlesChanged);
    ASSERT_EQ(Count(*units), kFactoryCount + 1);
    EXPECT_EQ(Name(*units, kFactoryCount), "Later");
    ParameterInfo info{};
    ASSERT_EQ(plugin.controller->getParameterInfo(plugin.controller->getParameterCount() - 1, &info), kResultOk);
    // kFactoryCount + 1 programs now, so one step fewer than that.
    EXPECT_EQ(info.stepCount, kFactoryCount);

    // Renamed: the same count, a new name, the host told again.
    ASSERT_EQ(userpresets::Rename(userpresets::DefaultFolder(), "Later", "Sooner"), "");
    nextLook();
    ASSERT_EQ(host.listChanges.size(), 2u);
    EXPECT_EQ(Name(*units, kFactoryCount), "Sooner");
    // Deleted: back to the bank.
    ASSERT_EQ(userpresets::Remove(userpresets::DefaultFolder(), "Sooner"), "");
    nextLook();
    ASSERT_EQ(host.listChanges.size(), 3u);
    EXPECT_EQ(Count(*units), kFactoryCount);
    units->release();
}

TEST_F(Vst3Programs, SelectionsFromTheUiThreadBesideTheAudioThread) {
    ManualRunLoop loop;
    UnitHostHandler host;
    Instance plugin(module.factory, &loop);
    ASSERT_EQ(plugin.controller->setComponentHandler(&host), kResultOk);
    ASSERT_TRUE(plugin.start(48000, kBlock, kSample32));

    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    // The audio thread has its own buffers and its own change queue; it shares the plug-in and the
    // two atomics with the UI thread, and does not touch the handler's queue.
    std::thread audio([&] {
        std::vector<float> input = PluckedSignal(kBlock, 0.7), right = input, left(kBlock), out(kBlock);
        float* in[2] = {input.data(), right.data()};
        float* outs[2] = {left.data(), out.data()};
        ParamChanges changes;
        for (int block = 0; !stop; ++block) {
            changes.clear();
            // The offset stays within the block and the value runs from 0 to 1 inclusive: block 15
            // selects 2 / 12 at frame 15, and block 260 selects 0 at frame 4.
            if (block % 5 == 0) changes.add(kProgram, block % kBlock, (block % 13) / 12.0);
            if (block % 7 == 0) changes.add(2, 3, (block % 10) / 10.0);
            // A refused block clears the same flag as a bad sample, since gtest assertions are
            // left to the main thread.
            if (plugin.process(in, outs, kBlock, &changes) != kResultOk) finite = false;
            for (float sample : left)
                if (!std::isfinite(sample)) finite = false;
        }
    });
    // The UI thread selects programs and, saving and deleting a preset,
    // replaces the list under the audio thread's feet a few times.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int selection = 0; host.listChanges.size() < 4 && std::chrono::steady_clock::now() < giveUp; ++selection) {
        plugin.controller->setParamNormalized(kProgram, (selection % 12) / 11.0);
        // Nothing forwards these edits here, so they are dropped to keep the queue from growing
        // with every pass.
        host.forwarded.clear();
        // The number of notices so far tells which state the list is in: even means the preset is
        // absent and is saved, odd means it is listed and is removed. The same action repeats
        // until a look notices it, giving save, remove, save, remove for the four changes.
        if (host.listChanges.size() % 2 == 0)
            Save("Moving", UserSettings(0.6, 0.5));
        else
            userpresets::Remove(userpresets::DefaultFolder(), "Moving");
        // Timers run on this thread, so list notices they send are added to the handler's plain
        // vector between this loop's own reads of it.
        loop.fireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Set before the join, or the audio loop would never end. The expectations come after it, when
    // no thread is still running.
    stop = true;
    audio.join();
    EXPECT_TRUE(finite);
    EXPECT_EQ(host.listChanges.size(), 4u);
}

}  // namespace
