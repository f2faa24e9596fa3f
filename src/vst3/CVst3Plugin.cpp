// SPDX-License-Identifier: GPL-3.0-or-later
// The component and processor life cycle: identity, buses, setup,
// activation, latency and the component state.
#include "vst3/CVst3Plugin.h"

#include <cmath>
#include <thread>

#include "effect/HostParameters.h"
#include "vst3/Vst3Stream.h"
#include "vst3/Vst3Text.h"

namespace vst3glue {

using namespace vst3;

namespace {

// A sample rate and a block length a preamp can run at; anything else is a
// host's mistake, refused before it reaches the coefficients.
bool IsUsableSetup(const ProcessSetup& setup) {
    return std::isfinite(setup.sampleRate) && setup.sampleRate >= 1000 && setup.sampleRate <= 1536000 &&
           setup.maxSamplesPerBlock > 0 && setup.maxSamplesPerBlock <= (1 << 20) &&
           (setup.symbolicSampleSize == kSample32 || setup.symbolicSampleSize == kSample64);
}

bool IsMainAudioBus(int32 type, int32 dir, int32 index) {
    return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}

template <typename Wanted>
bool Offers(FUnknown* source, const Uid& id, Wanted*& out) {
    void* found = nullptr;
    if (source == nullptr || source->queryInterface(id.data(), &found) != kResultOk || found == nullptr) return false;
    out = static_cast<Wanted*>(found);
    return true;
}

}  // namespace

CVst3Plugin::CVst3Plugin() {
    for (std::size_t k = 0; k < PreampParameters.size(); ++k)
        shown[k].store(ParameterNormalised(PreampParameters[k], PreampParameters[k].defaultValue));
}

CVst3Plugin::~CVst3Plugin() { terminate(); }

tresult VST3_CALL CVst3Plugin::queryInterface(const char* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    void* found = nullptr;
    if (iid::FUnknown.Is(iid) || iid::IPluginBase.Is(iid) || iid::IComponent.Is(iid))
        found = static_cast<IComponent*>(static_cast<ComponentSide*>(this));
    else if (iid::IAudioProcessor.Is(iid))
        found = static_cast<IAudioProcessor*>(this);
    else if (iid::IProcessContextRequirements.Is(iid))
        found = static_cast<IProcessContextRequirements*>(this);
    else if (iid::IEditController.Is(iid))
        found = static_cast<IEditController*>(static_cast<ControllerSide*>(this));
    else if (iid::IUnitInfo.Is(iid))
        found = static_cast<IUnitInfo*>(this);
    *obj = found;
    if (found == nullptr) return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 VST3_CALL CVst3Plugin::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 VST3_CALL CVst3Plugin::release() {
    const uint32 left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

tresult VST3_CALL CVst3Plugin::initialize(FUnknown* context) {
    // The one object is both the component and the controller: a host that
    // initialises each side finds the second call already done.
    if (initialized) return kResultOk;
    try {
        instance = std::make_unique<PreampInstance>(sampleRate);
        instance->HoldLatencyWhileActive();
        presetFolderStamp = StampOfUserPresets();
        programs = std::make_unique<const ProgramList>(ProgramList::Read());
    } catch (...) {
        instance.reset();
        programs.reset();
        return kOutOfMemory;
    }
    SetRunLoop(context);
    initialized = true;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::terminate() {
    if (runLoop != nullptr) {
        runLoop->unregisterTimer(&latencyTimer);
        runLoop->release();
        runLoop = nullptr;
    }
    setComponentHandler(nullptr);
    if (instance != nullptr && active) instance->Deactivate();
    active = false;
    setUp = false;
    instance.reset();
    programs.reset();
    initialized = false;
    return kResultOk;
}

// Where the host offers a run loop on its context, a timer on it announces
// latency changes even while no editor is open.
void CVst3Plugin::SetRunLoop(FUnknown* source) {
    IRunLoop* loop = nullptr;
    if (!Offers(source, iid::IRunLoop, loop)) return;
    if (loop->registerTimer(&latencyTimer, 100) != kResultOk) {
        loop->release();
        return;
    }
    runLoop = loop;
}

tresult VST3_CALL CVst3Plugin::getControllerClassId(char* classId) {
    // The controller is this object (hosts ask for it by interface first);
    // there is no class to create for it.
    if (classId != nullptr) std::fill_n(classId, 16, '\0');
    return kResultFalse;
}

tresult VST3_CALL CVst3Plugin::setIoMode(int32 /*mode*/) { return kResultOk; }

int32 VST3_CALL CVst3Plugin::getBusCount(int32 type, int32 dir) {
    return type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0;
}

tresult VST3_CALL CVst3Plugin::getBusInfo(int32 type, int32 dir, int32 index, BusInfo* bus) {
    if (bus == nullptr || !IsMainAudioBus(type, dir, index)) return kInvalidArgument;
    *bus = BusInfo{};
    bus->mediaType = kAudio;
    bus->direction = dir;
    bus->channelCount = static_cast<int32>(PreampInstance::AudioChannels);
    CopyText(bus->name, dir == kInput ? "Input" : "Output");
    bus->busType = kMain;
    bus->flags = kDefaultActive;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::getRoutingInfo(RoutingInfo* /*inInfo*/, RoutingInfo* /*outInfo*/) {
    return kNotImplemented;
}

tresult VST3_CALL CVst3Plugin::activateBus(int32 type, int32 dir, int32 index, TBool /*state*/) {
    return IsMainAudioBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

tresult VST3_CALL CVst3Plugin::setActive(TBool state) {
    if (!initialized) return kNotInitialized;
    const bool on = (state & 0xFF) != 0;
    if (on == active) return kResultOk;
    if (on && !setUp) return kNotInitialized;
    instanceGuard.Enter();
    if (on) {
        instance->Activate();
        // Apply what came before activation and let the effect report the
        // latency of these settings, which the host asks for next.
        instance->Process(static_cast<const float* const*>(nullptr), static_cast<float* const*>(nullptr), 0);
        instance->LatencyChanged();
    } else {
        processing.store(false, std::memory_order_release);
        LoadHandedOverState();
        instance->Deactivate();
    }
    instanceGuard.Leave();
    active = on;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                  int32 numOuts) {
    const bool stereo = inputs != nullptr && outputs != nullptr && numIns == 1 && numOuts == 1 &&
                        inputs[0] == kStereo && outputs[0] == kStereo;
    // Anything else: stereo stays, and the host reads it back.
    return stereo ? kResultTrue : kResultFalse;
}

tresult VST3_CALL CVst3Plugin::getBusArrangement(int32 dir, int32 index, SpeakerArrangement* arr) {
    if (arr == nullptr || !IsMainAudioBus(kAudio, dir, index)) return kInvalidArgument;
    *arr = kStereo;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 VST3_CALL CVst3Plugin::getLatencySamples() {
    return instance != nullptr ? static_cast<uint32>(instance->Latency()) : 0;
}

uint32 VST3_CALL CVst3Plugin::getTailSamples() { return kNoTail; }

tresult VST3_CALL CVst3Plugin::setupProcessing(ProcessSetup* setup) {
    if (!initialized) return kNotInitialized;
    if (active) return kResultFalse;
    if (setup == nullptr || !IsUsableSetup(*setup)) return kInvalidArgument;
    try {
        spare.assign(static_cast<std::size_t>(setup->maxSamplesPerBlock) * 2, 0.0);
        if (setup->sampleRate != sampleRate) {
            // The rate is the instance's for life: a new one takes the
            // settings over, whatever the host changed before.
            auto next = std::make_unique<PreampInstance>(setup->sampleRate);
            next->HoldLatencyWhileActive();
            const std::vector<unsigned char> chunk = instance->SaveState();
            if (!chunk.empty()) next->LoadState(chunk.data(), chunk.size());
            next->PostBypass(instance->Bypassed());
            instance = std::move(next);
            sampleRate = setup->sampleRate;
        }
    } catch (...) {
        return kOutOfMemory;
    }
    maxFrames = setup->maxSamplesPerBlock;
    sampleSize = setup->symbolicSampleSize;
    setUp = true;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::setProcessing(TBool state) {
    if (!active) return kNotInitialized;
    const bool on = (state & 0xFF) != 0;
    processing.store(on, std::memory_order_release);
    // Processing that starts again starts clean, in its first block.
    if (on) restartPending.store(true, std::memory_order_release);
    // No block may come to take a state handed over: load it now, unless the
    // UI thread is loading one itself (it takes the handed-over one first).
    if (!on && instanceGuard.TryEnter()) {
        LoadHandedOverState();
        instanceGuard.Leave();
    }
    return kResultOk;
}

int CVst3Plugin::TakeHandOverSlot() {
    // A load in progress is short; the UI thread waits for it, never the
    // audio thread for this.
    for (;;) {
        int step = handOverStep.load(std::memory_order_acquire);
        if ((step == HandOverEmpty || step == HandOverReady) &&
            handOverStep.compare_exchange_weak(step, HandOverWriting, std::memory_order_acquire))
            return step;
        std::this_thread::yield();
    }
}

// The caller holds instanceGuard.
void CVst3Plugin::LoadHandedOverState() {
    int ready = HandOverReady;
    if (!handOverStep.compare_exchange_strong(ready, HandOverLoading, std::memory_order_acquire)) return;
    instance->LoadStateSettings(handedOverState.data(), handedOverState.size());
    handOverStep.store(HandOverEmpty, std::memory_order_release);
}

tresult CVst3Plugin::GetComponentState(IBStream* state) {
    if (!initialized) return kNotInitialized;
    if (state == nullptr) return kInvalidArgument;
    // Holding the hand-over slot keeps the audio thread from loading a state
    // while this one is read; a state handed over and not loaded yet is the
    // state.
    const int step = TakeHandOverSlot();
    const std::vector<unsigned char> chunk = step == HandOverReady ? handedOverState : instance->SaveState();
    handOverStep.store(step, std::memory_order_release);
    if (chunk.empty()) return kInternalError;
    return WriteWhole(state, chunk) ? kResultOk : kResultFalse;
}

tresult CVst3Plugin::SetComponentState(IBStream* state) {
    if (!initialized) return kNotInitialized;
    const auto chunk = ReadToEnd(state, StateLimit);
    if (!chunk) return kInvalidArgument;
    // Checked whole before anything changes: a damaged or foreign state
    // leaves every setting as it was.
    if (!PreampInstance::StateProblem(chunk->data(), chunk->size()).empty()) return kResultFalse;
    // The cabinet here, where building its response may take its time; the
    // settings wherever the state is loaded, the audio thread among them.
    instance->TakeStateCabinet(*chunk);
    // Whatever program was selected, these are the settings now.
    loadedProgram.store(-1);
    if (processing.load(std::memory_order_acquire)) {
        // Replacing an earlier state not loaded yet, if there is one.
        TakeHandOverSlot();
        handedOverState = *chunk;
        handOverStep.store(HandOverReady, std::memory_order_release);
    } else {
        // Processing may start meanwhile: its blocks stay out until this is done.
        instanceGuard.Enter();
        LoadHandedOverState();
        instance->LoadStateSettings(chunk->data(), chunk->size());
        instanceGuard.Leave();
    }
    SetShownValuesFromChunk(*chunk);
    return kResultOk;
}

void CVst3Plugin::AnnounceLatencyChange() {
    if (componentHandler == nullptr || instance == nullptr) return;
    const bool restartWanted = instance->RestartWanted();
    const bool latencyChanged = instance->LatencyChanged();
    if (restartWanted || latencyChanged) componentHandler->restartComponent(RestartFlag::kLatencyChanged);
}

tresult VST3_CALL LatencyTimer::queryInterface(const char* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (iid::FUnknown.Is(iid) || iid::ITimerHandler.Is(iid)) {
        *obj = static_cast<ITimerHandler*>(this);
        addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 VST3_CALL LatencyTimer::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }
uint32 VST3_CALL LatencyTimer::release() { return references.fetch_sub(1, std::memory_order_relaxed) - 1; }
void VST3_CALL LatencyTimer::onTimer() {
    owner.AnnounceLatencyChange();
    owner.FollowPrograms();
}

}  // namespace vst3glue
