// SPDX-License-Identifier: GPL-3.0-or-later
// One Grombler as a VST3 host sees it: a single object that is the component,
// its audio processor and its edit controller, standing on a PreampInstance.
//
// The component's state and the controller's state share a signature but
// not a meaning, so each side reaches them through its own adapter below;
// the component state is the chunk every format saves, the controller keeps
// nothing of its own.
//
// Threads: process (and setProcessing) on the audio thread; everything else
// on the host's UI thread, as the format requires. The controller side keeps
// the values the host sees in atomics of its own, so the two never share
// anything but the instance's lock-free inbox. The instance itself is the
// audio thread's for a block and the UI thread's for a state load, never
// both's at once (see instanceGuard).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "effect/PreampInstance.h"
#include "effect/PreampParameters.h"
#include "effect/SliderGuard.h"
#include "vst3/Vst3Interface.h"
#include "vst3/Vst3Programs.h"

namespace vst3glue {

class CVst3View;

// The steps of an edit gesture on the panel.
enum class PanelEditStep { Begin, Perform, End };

// The component's slots, with the state calls under names of their own.
class ComponentSide : public vst3::IComponent {
public:
    vst3::tresult VST3_CALL setState(vst3::IBStream* state) final { return SetComponentState(state); }
    vst3::tresult VST3_CALL getState(vst3::IBStream* state) final { return GetComponentState(state); }

protected:
    virtual vst3::tresult SetComponentState(vst3::IBStream* state) = 0;
    virtual vst3::tresult GetComponentState(vst3::IBStream* state) = 0;
};

// The controller's slots, likewise.
class ControllerSide : public vst3::IEditController {
public:
    vst3::tresult VST3_CALL setState(vst3::IBStream* state) final { return SetControllerState(state); }
    vst3::tresult VST3_CALL getState(vst3::IBStream* state) final { return GetControllerState(state); }

protected:
    virtual vst3::tresult SetControllerState(vst3::IBStream* state) = 0;
    virtual vst3::tresult GetControllerState(vst3::IBStream* state) = 0;
};

// Called by the host's run loop on its UI thread: announces latency changes
// and keeps the program list in step with the user's presets folder.
class LatencyTimer final : public vst3::ITimerHandler {
public:
    explicit LatencyTimer(class CVst3Plugin& owner) : owner(owner) {}
    // A member of the plug-in, which outlives its registration: the count is
    // kept for the host's sake and ends nothing.
    vst3::tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    vst3::uint32 VST3_CALL addRef() override;
    vst3::uint32 VST3_CALL release() override;
    void VST3_CALL onTimer() override;

private:
    CVst3Plugin& owner;
    std::atomic<vst3::uint32> references{1};
};

class CVst3Plugin final : public ComponentSide,
                          public vst3::IAudioProcessor,
                          public vst3::IProcessContextRequirements,
                          public ControllerSide,
                          public vst3::IUnitInfo {
public:
    CVst3Plugin();
    ~CVst3Plugin();
    CVst3Plugin(const CVst3Plugin&) = delete;
    CVst3Plugin& operator=(const CVst3Plugin&) = delete;

    // FUnknown, for every side.
    vst3::tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    vst3::uint32 VST3_CALL addRef() override;
    vst3::uint32 VST3_CALL release() override;

    // IPluginBase, for both the component and the controller.
    vst3::tresult VST3_CALL initialize(vst3::FUnknown* context) override;
    vst3::tresult VST3_CALL terminate() override;

    // IComponent.
    vst3::tresult VST3_CALL getControllerClassId(char* classId) override;
    vst3::tresult VST3_CALL setIoMode(vst3::int32 mode) override;
    vst3::int32 VST3_CALL getBusCount(vst3::int32 type, vst3::int32 dir) override;
    vst3::tresult VST3_CALL getBusInfo(vst3::int32 type, vst3::int32 dir, vst3::int32 index,
                                       vst3::BusInfo* bus) override;
    vst3::tresult VST3_CALL getRoutingInfo(vst3::RoutingInfo* inInfo, vst3::RoutingInfo* outInfo) override;
    vst3::tresult VST3_CALL activateBus(vst3::int32 type, vst3::int32 dir, vst3::int32 index,
                                        vst3::TBool state) override;
    vst3::tresult VST3_CALL setActive(vst3::TBool state) override;

    // IAudioProcessor.
    vst3::tresult VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                               vst3::SpeakerArrangement* outputs, vst3::int32 numOuts) override;
    vst3::tresult VST3_CALL getBusArrangement(vst3::int32 dir, vst3::int32 index,
                                              vst3::SpeakerArrangement* arr) override;
    vst3::tresult VST3_CALL canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 VST3_CALL getLatencySamples() override;
    vst3::tresult VST3_CALL setupProcessing(vst3::ProcessSetup* setup) override;
    vst3::tresult VST3_CALL setProcessing(vst3::TBool state) override;
    vst3::tresult VST3_CALL process(vst3::ProcessData* data) override;
    vst3::uint32 VST3_CALL getTailSamples() override;

    // IProcessContextRequirements: the preamp follows no transport.
    vst3::uint32 VST3_CALL getProcessContextRequirements() override { return 0; }

    // IEditController.
    vst3::tresult VST3_CALL setComponentState(vst3::IBStream* state) override;
    vst3::int32 VST3_CALL getParameterCount() override;
    vst3::tresult VST3_CALL getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo* info) override;
    vst3::tresult VST3_CALL getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                                  vst3::char16* string) override;
    vst3::tresult VST3_CALL getParamValueByString(vst3::ParamID id, vst3::char16* string,
                                                  vst3::ParamValue* valueNormalized) override;
    vst3::ParamValue VST3_CALL normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
    vst3::ParamValue VST3_CALL plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) override;
    vst3::ParamValue VST3_CALL getParamNormalized(vst3::ParamID id) override;
    vst3::tresult VST3_CALL setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* VST3_CALL createView(vst3::FIDString name) override;

    // IUnitInfo: one root unit holding every parameter and the program list.
    vst3::int32 VST3_CALL getUnitCount() override { return 1; }
    vst3::tresult VST3_CALL getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo* info) override;
    vst3::int32 VST3_CALL getProgramListCount() override { return 1; }
    vst3::tresult VST3_CALL getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo* info) override;
    vst3::tresult VST3_CALL getProgramName(vst3::int32 listId, vst3::int32 programIndex, vst3::char16* name) override;
    vst3::tresult VST3_CALL getProgramInfo(vst3::int32 listId, vst3::int32 programIndex, const vst3::char8* attributeId,
                                           vst3::char16* value) override;
    vst3::tresult VST3_CALL hasProgramPitchNames(vst3::int32 listId, vst3::int32 programIndex) override;
    vst3::tresult VST3_CALL getProgramPitchName(vst3::int32 listId, vst3::int32 programIndex, vst3::int16 midiPitch,
                                                vst3::char16* name) override;
    vst3::int32 VST3_CALL getSelectedUnit() override { return vst3::kRootUnitId; }
    vst3::tresult VST3_CALL selectUnit(vst3::int32 unitId) override;
    vst3::tresult VST3_CALL getUnitByBus(vst3::int32 type, vst3::int32 dir, vst3::int32 busIndex, vst3::int32 channel,
                                         vst3::int32* unitId) override;
    vst3::tresult VST3_CALL setUnitProgramData(vst3::int32 listOrUnitId, vst3::int32 programIndex,
                                               vst3::IBStream* data) override;

    // On the UI thread: asks the host to restart the component when the
    // latency changed or an oversampling waits for the restart (the running
    // one and its latency stay until then), so that it asks again.
    void AnnounceLatencyChange();
    // On the UI thread: tells the host of the values a program selection
    // set, and reads the program list again when the user's presets folder
    // changed (looking at most a few times a second) and tells the host,
    // which reads the list and the Program parameter again.
    void FollowPrograms();

    // The editor's side, on the UI thread: open views follow the values the
    // controller shows, and a view's gestures go to the host (plain values
    // in the parameter's own units).
    void ViewOpened(CVst3View& view);
    void ViewClosed(CVst3View& view);
    void ShowAllParameters(CVst3View& view);
    // Shows the open views what changed since the last call.
    void ShowChangedParameters();
    void EditFromPanel(PanelEditStep step, std::uint32_t id, double value);

    // The state limit: the longest state of ours (one with the longest user
    // cabinet), short of anything a host could make us hold by handing over
    // a huge stream.
    static constexpr std::size_t StateLimit = PreampInstance::LongestState;
    // The host's bypass button: the parameter after the table's, with the
    // instance's bypass id as its own.
    static constexpr vst3::ParamID BypassId = PreampInstance::BypassId;
    // The host's program selector, after the bypass button: VST3's alone,
    // neither saved nor known to the instance (it sets the others).
    static constexpr vst3::ParamID ProgramId = BypassId + 1;
    static constexpr vst3::int32 ProgramListId = 1;

protected:
    vst3::tresult SetComponentState(vst3::IBStream* state) override;
    vst3::tresult GetComponentState(vst3::IBStream* state) override;
    vst3::tresult SetControllerState(vst3::IBStream* state) override;
    vst3::tresult GetControllerState(vst3::IBStream* state) override;

private:
    template <typename Sample>
    vst3::tresult ProcessAudio(vst3::ProcessData& data, std::uint32_t frames, std::size_t changeCount);
    std::size_t CollectChanges(vst3::IParameterChanges* queues);
    // Puts a change among the first `count`, after those at its frame.
    void InsertChange(const TimedParameterChange& change, std::size_t count);
    // The program the host selected in a block (or in one that could not
    // take it) as the changes of its values; answers the new count.
    std::size_t AddProgramChanges(std::size_t count);
    // The Program parameter's value set on the controller: the controller
    // shows the program and the processor takes it, unless it has already.
    void SelectProgram(vst3::ParamValue value);
    // The list, empty before initialisation.
    const ProgramList& Programs() const;
    void SetShownValuesFromChunk(const std::vector<unsigned char>& chunk);
    // Loads a state the host set while processing; on the audio thread at
    // the start of a block, or on the UI thread once processing stopped.
    void LoadHandedOverState();
    // On the UI thread: holds the hand-over slot (marked as being written)
    // and answers what it held, empty or ready.
    int TakeHandOverSlot();
    void Show(const PreampParameter& parameter, double normalised);
    void SetRunLoop(vst3::FUnknown* source);

    std::atomic<vst3::uint32> references{1};
    bool initialized = false;

    std::unique_ptr<PreampInstance> instance;
    double sampleRate = 44100;
    vst3::int32 maxFrames = 0;
    vst3::int32 sampleSize = vst3::kSample32;
    bool setUp = false;
    bool active = false;
    std::atomic<bool> processing{false};

    // The audio thread holds it for a block (only trying: while the UI
    // thread loads a state, that block is silence), the UI thread for a state
    // load or an activation change (waiting for the block to end).
    SliderGuard instanceGuard;
    // Set when processing starts again: the next block starts clean.
    std::atomic<bool> restartPending{false};

    // A state the host sets while processing is not loaded beside the audio
    // thread but handed over to it: the UI thread fills the buffer and marks
    // it ready, the audio thread loads it at its next block. The audio
    // thread never waits; the UI thread waits only for a load in progress.
    enum HandOverStep : int { HandOverEmpty, HandOverReady, HandOverLoading, HandOverWriting };
    std::vector<unsigned char> handedOverState;
    std::atomic<int> handOverStep{HandOverEmpty};

    // Room for the changes of one block, sorted by frame, and for the
    // channels a host leaves out, made before processing starts.
    // A program's values come on top of the host's changes.
    static constexpr std::size_t MaxChangesPerBlock = 1024;
    std::array<TimedParameterChange, MaxChangesPerBlock + PreampParameters.size()> changes{};
    std::vector<double> spare;

    // The normalised values the host sees, per parameter in table order, and
    // the bypass switch's.
    std::array<std::atomic<double>, PreampParameters.size()> shown{};
    std::atomic<double> shownBypass{0};
    // A bit per parameter whose shown value the open views have not seen.
    std::atomic<std::uint32_t> shownChanged{0};

    // The program list: read and replaced on the UI thread, which replaces
    // it only holding programsGuard; the audio thread reads it only holding
    // that guard (trying: a program it cannot look up now waits a block).
    std::unique_ptr<const ProgramList> programs;
    SliderGuard programsGuard;
    PresetFolderStamp presetFolderStamp;
    std::chrono::steady_clock::time_point presetFolderSeen{};
    // The Program parameter's value as the host sees it.
    std::atomic<double> shownProgram{0};
    // The program whose values the processor took last (from its queue or
    // from the controller), so that a selection the host delivers both ways
    // loads once; none (-1) once anything else set the values.
    std::atomic<vst3::int32> loadedProgram{-1};
    // Set when a program selection changed the values the host sees.
    std::atomic<bool> programValuesShown{false};
    // A damaged program already reported, so that repeats stay out of the log.
    vst3::int32 damagedProgramLogged = -1;
    // Audio thread only: a program selection not taken yet, and its frame.
    double programRequest = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t programRequestOffset = 0;

    std::vector<CVst3View*> views;
    vst3::IComponentHandler* componentHandler = nullptr;
    vst3::IUnitHandler* unitHandler = nullptr;
    vst3::IRunLoop* runLoop = nullptr;
    LatencyTimer latencyTimer{*this};
};

}  // namespace vst3glue
