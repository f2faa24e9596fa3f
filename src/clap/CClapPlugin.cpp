// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap/CClapPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <thread>

#include "clap/ClapStreams.h"
#include "effect/BypassState.h"
#include "effect/HostParameters.h"
#include "effect/StateChunk.h"

namespace clapglue {

namespace {

// The rate an instance runs at before a host first activates it; activation
// brings the host's.
constexpr double RateBeforeActivation = 48000;
// The longest state of ours (one with the longest user cabinet) and its
// bypass record: a longer stream is not one.
constexpr std::size_t StateLimit = PreampInstance::LongestState + BypassStateSize;

template <typename Extension>
const Extension* hostExtension(const clap::Host* host, const char* id) {
    if (host == nullptr || host->getExtension == nullptr) return nullptr;
    return static_cast<const Extension*>(host->getExtension(host, id));
}

// The value event an input list holds at `index`, copied out of the host's
// memory; empty for any other event.
std::optional<clap::EventParamValue> valueEventAt(const clap::InputEvents& events, std::uint32_t index) {
    const clap::EventHeader* header = events.get(&events, index);
    if (header == nullptr || header->spaceId != clap::CoreEventSpaceId || header->type != clap::EventParamValueType ||
        header->size < sizeof(clap::EventParamValue)) {
        return std::nullopt;
    }
    clap::EventParamValue event;
    std::memcpy(&event, header, sizeof event);
    if (!IsParameterId(event.paramId)) return std::nullopt;
    return event;
}

std::uint32_t eventCount(const clap::InputEvents* events) {
    return events != nullptr && events->size != nullptr && events->get != nullptr ? events->size(events) : 0;
}

}  // namespace

CClapPlugin::CClapPlugin(const clap::Host* host, const clap::Plugin& functions)
    : record(functions),
      host(host),
      instance(std::make_unique<PreampInstance>(RateBeforeActivation)),
      instanceRate(RateBeforeActivation),
      chunkSize(instance->SaveState().size()) {
    record.pluginData = this;
    waitingState.reserve(chunkSize);
    // Once activated, the latency stays until the host deactivates.
    instance->HoldLatencyWhileActive();
    PublishValues();
}

CClapPlugin::~CClapPlugin() = default;

bool CClapPlugin::Init() {
    hostLog = hostExtension<clap::HostLog>(host, clap::ExtLog);
    threadCheck = hostExtension<clap::HostThreadCheck>(host, clap::ExtThreadCheck);
    hostLatency = hostExtension<clap::HostLatency>(host, clap::ExtLatency);
    hostParams = hostExtension<clap::HostParams>(host, clap::ExtParams);
    hostPresetLoad = hostExtension<clap::HostPresetLoad>(host, clap::ExtPresetLoad);
    if (hostPresetLoad == nullptr)
        hostPresetLoad = hostExtension<clap::HostPresetLoad>(host, clap::ExtPresetLoadCompat);
    return OnThread(Thread::Main, "init");
}

void CClapPlugin::Log(clap::LogSeverity severity, const char* message) const {
    if (hostLog != nullptr && hostLog->log != nullptr) hostLog->log(host, severity, message);
}

bool CClapPlugin::OnThread(Thread thread, const char* call) {
    if (threadCheck == nullptr) return true;
    const bool right = thread == Thread::Main
                           ? threadCheck->isMainThread != nullptr && threadCheck->isMainThread(host)
                           : threadCheck->isAudioThread != nullptr && threadCheck->isAudioThread(host);
    if (right) return true;
    // Logged once: the log may be slow, and a host that errs once errs again.
    if (!threadFaultLogged.exchange(true)) {
        const std::string message = std::string("Grombler: ") + call + " called off the " +
                                    (thread == Thread::Main ? "main" : "audio") + " thread; refused";
        Log(clap::LogHostMisbehaving, message.c_str());
    }
    return false;
}

bool CClapPlugin::OnMainThreadCall(const char* call) { return OnThread(Thread::Main, call); }

void CClapPlugin::NoteAudioThread(const char* call) {
    if (threadCheck == nullptr || threadCheck->isAudioThread == nullptr || threadCheck->isAudioThread(host)) return;
    if (!audioThreadFaultLogged.exchange(true)) {
        const std::string message = std::string("Grombler: ") + call +
                                    " called on a thread the host does not count as its audio thread; run anyway";
        Log(clap::LogHostMisbehaving, message.c_str());
    }
}

bool CClapPlugin::Activate(double sampleRate, std::uint32_t /*minFrames*/, std::uint32_t /*maxFrames*/) {
    if (!OnThread(Thread::Main, "activate") || !(sampleRate > 0.0) || !std::isfinite(sampleRate)) return false;
    // A host that activates twice is answered as the first time, at that rate.
    if (active.load()) return sampleRate == instanceRate;
    TakeWaitingState();
    if (sampleRate != instanceRate) {
        auto fresh = std::make_unique<PreampInstance>(sampleRate);
        fresh->HoldLatencyWhileActive();
        const std::vector<unsigned char> state = instance->SaveState();
        if (!state.empty() && !fresh->LoadState(state.data(), state.size()).empty()) return false;
        fresh->PostBypass(instance->Bypassed());
        instance = std::move(fresh);
        instanceRate = sampleRate;
    }
    instance->Activate();
    instance->LatencyChanged();
    restartAsked.store(false);
    const auto latency = static_cast<std::uint32_t>(std::max(instance->Latency(), 0));
    const bool announce = latency != announcedLatency;
    announcedLatency = latency;
    active.store(true);
    // Only inside activate may the latency change be announced. Some hosts
    // answer by activating again, from inside this call: the instance is
    // active and its latency announced by then, so that one asks nothing.
    if (announce && hostLatency != nullptr && hostLatency->changed != nullptr) hostLatency->changed(host);
    return true;
}

void CClapPlugin::Deactivate() {
    if (!OnThread(Thread::Main, "deactivate") || !active.load()) return;
    active.store(false);
    instance->Deactivate();
    // The audio thread will not run again before the next activation.
    TakeWaitingState();
}

bool CClapPlugin::StartProcessing() {
    NoteAudioThread("start_processing");
    return active.load();
}

void CClapPlugin::StopProcessing() { OnThread(Thread::Audio, "stop_processing"); }

void CClapPlugin::Reset() {
    if (!OnThread(Thread::Audio, "reset") || !active.load()) return;
    // Every history cleared; the settings and the latency stay.
    instance->Reset();
}

void CClapPlugin::PublishValues() {
    for (std::size_t k = 0; k < TableParameterCount; ++k)
        values[k].store(instance->Setting(k), std::memory_order_relaxed);
}

void CClapPlugin::NoteLatency() {
    // An oversampling held back needs a new activation, where it runs and
    // its latency is announced.
    if (instance->RestartWanted() && active.load(std::memory_order_relaxed) && !restartAsked.exchange(true) &&
        host->requestRestart != nullptr) {
        host->requestRestart(host);
    }
}

void CClapPlugin::TakeWaitingState() {
    Handover expected = Handover::Waiting;
    if (!handover.compare_exchange_strong(expected, Handover::Taking, std::memory_order_acquire)) return;
    // Checked whole before it was handed over, so the instance takes it.
    instance->LoadStateSettings(waitingState.data(), waitingState.size());
    // Published before the main thread reads them instead of the waiting state.
    PublishValues();
    handover.store(Handover::Idle, std::memory_order_release);
}

template <typename Sample>
clap::ProcessStatus CClapPlugin::RunBlock(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames,
                                          const clap::InputEvents* events) {
    const std::uint32_t count = eventCount(events);
    std::uint32_t start = 0;
    std::size_t held = 0;
    const auto runTo = [&](std::uint32_t end) {
        const Sample* in[PreampInstance::AudioChannels] = {nullptr, nullptr};
        Sample* out[PreampInstance::AudioChannels] = {nullptr, nullptr};
        if (inputs != nullptr) {
            in[0] = inputs[0] + start;
            in[1] = inputs[1] + start;
            out[0] = outputs[0] + start;
            out[1] = outputs[1] + start;
        }
        instance->Process(in, out, end - start, {timedChanges.data(), held});
        start = end;
        held = 0;
    };
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::optional<clap::EventParamValue> event = valueEventAt(*events, index);
        if (!event) continue;
        const std::uint32_t at = std::clamp(event->header.time, start, frames);
        // Too many changes for one part: the part ends where this one holds.
        if (held == timedChanges.size()) runTo(at);
        timedChanges[held++] = {event->paramId, event->value, at - start};
    }
    runTo(frames);
    PublishValues();
    NoteLatency();
    return clap::ProcessContinue;
}

clap::ProcessStatus CClapPlugin::Process(const clap::Process& process) {
    NoteAudioThread("process");
    if (!active.load(std::memory_order_relaxed)) return clap::ProcessError;
    TakeWaitingState();
    SendEdits(process.outEvents);
    const std::uint32_t frames = process.framesCount;
    const bool ports = process.audioInputsCount >= 1 && process.audioOutputsCount >= 1 &&
                       process.audioInputs != nullptr && process.audioOutputs != nullptr &&
                       process.audioInputs[0].channelCount >= 1 && process.audioOutputs[0].channelCount >= 2;
    if (ports) {
        const clap::AudioBuffer& in = process.audioInputs[0];
        const clap::AudioBuffer& out = process.audioOutputs[0];
        const auto right = [&](auto** data) { return in.channelCount >= 2 ? data[1] : data[0]; };
        if (in.data32 != nullptr && out.data32 != nullptr && in.data32[0] != nullptr && right(in.data32) != nullptr &&
            out.data32[0] != nullptr && out.data32[1] != nullptr) {
            const float* inputs[2] = {in.data32[0], right(in.data32)};
            process.audioOutputs[0].constantMask = 0;
            return RunBlock<float>(inputs, out.data32, frames, process.inEvents);
        }
        if (in.data64 != nullptr && out.data64 != nullptr && in.data64[0] != nullptr && right(in.data64) != nullptr &&
            out.data64[0] != nullptr && out.data64[1] != nullptr) {
            const double* inputs[2] = {in.data64[0], right(in.data64)};
            process.audioOutputs[0].constantMask = 0;
            return RunBlock<double>(inputs, out.data64, frames, process.inEvents);
        }
    }
    // No audio to work on: the changes still apply, and an empty block is no fault.
    RunBlock<float>(nullptr, nullptr, 0, process.inEvents);
    return frames == 0 ? clap::ProcessContinue : clap::ProcessError;
}

bool CClapPlugin::ParameterValue(clap::Id id, double& value) {
    if (!OnThread(Thread::Main, "params.get_value") || !IsParameterId(id)) return false;
    value = ShownValue(id);
    return true;
}

double CClapPlugin::ShownValue(clap::Id id) const {
    if (id == BypassId) return instance->Bypassed() ? 1.0 : 0.0;
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return 0;
    // A state on its way to the audio thread holds the values the host set
    // last; the main thread wrote it and only reads it while it waits.
    if (handover.load(std::memory_order_acquire) != Handover::Idle) {
        if (const auto waiting = SliderInChunk(waitingState, parameter->slider))
            return ParameterInRange(*parameter, *waiting);
    }
    return ParameterInRange(*parameter, values[static_cast<std::size_t>(parameter - PreampParameters.data())].load(
                                            std::memory_order_relaxed));
}

bool CClapPlugin::ValueToText(clap::Id id, double value, char* out, std::uint32_t capacity) {
    if (!OnThread(Thread::Main, "params.value_to_text")) return false;
    const std::optional<std::string> text = ParameterText(id, value);
    return text.has_value() && CopyText(*text, out, capacity);
}

bool CClapPlugin::TextToValue(clap::Id id, const char* text, double& value) {
    if (!OnThread(Thread::Main, "params.text_to_value") || text == nullptr) return false;
    const std::optional<double> parsed = ParameterFromText(id, text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

void CClapPlugin::Flush(const clap::InputEvents* in, const clap::OutputEvents* out) {
    const bool isActive = active.load(std::memory_order_relaxed);
    if (!OnThread(isActive ? Thread::Audio : Thread::Main, "params.flush")) return;
    TakeWaitingState();
    SendEdits(out);
    RunBlock<float>(nullptr, nullptr, 0, in);
}

void CClapPlugin::SendEdits(const clap::OutputEvents* out) {
    if (out == nullptr || out->tryPush == nullptr) return;
    QueuedEdit edit;
    while (outgoing.Peek(edit)) {
        bool taken = false;
        if (edit.kind == QueuedEdit::Value) {
            clap::EventParamValue event{};
            event.header = {sizeof event, 0, clap::CoreEventSpaceId, clap::EventParamValueType, 0};
            event.paramId = edit.id;
            event.noteId = -1;
            event.portIndex = event.channel = event.key = -1;
            event.value = edit.value;
            taken = out->tryPush(out, &event.header);
        } else {
            clap::EventParamGesture event{};
            const auto type =
                edit.kind == QueuedEdit::Begin ? clap::EventParamGestureBeginType : clap::EventParamGestureEndType;
            event.header = {sizeof event, 0, clap::CoreEventSpaceId, type, 0};
            event.paramId = edit.id;
            taken = out->tryPush(out, &event.header);
        }
        // A host that takes no more gets the rest with the next call.
        if (!taken) return;
        outgoing.Pop(edit);
    }
}

void CClapPlugin::QueueEdit(const QueuedEdit& edit) {
    if (edit.kind == QueuedEdit::Value) instance->PostParameterChange(edit.id, edit.value);
    if (!outgoing.Push(edit))
        Log(clap::LogWarning, "Grombler: too many edits waiting for the host; one is not reported");
    if (hostParams != nullptr && hostParams->requestFlush != nullptr) hostParams->requestFlush(host);
}

bool CClapPlugin::CreateEditor(const char* api, bool floating) {
    if (!OnThread(Thread::Main, "gui.create") || editor != nullptr || floating || api == nullptr ||
        std::strcmp(api, CClapEditor::Api()) != 0 || !CClapEditor::HostCanDrive(host)) {
        return false;
    }
    CClapEditor::Link link;
    link.value = [this](std::uint32_t id) { return ShownValue(id); };
    link.beginEdit = [this](std::uint32_t id) { QueueEdit({QueuedEdit::Begin, id, 0}); };
    link.edit = [this](std::uint32_t id, double value) { QueueEdit({QueuedEdit::Value, id, value}); };
    link.endEdit = [this](std::uint32_t id) { QueueEdit({QueuedEdit::End, id, 0}); };
    auto made = std::make_unique<CClapEditor>(host, std::move(link));
    // Refused like a host without timers: nothing would ever draw the panel.
    if (!made->StartTimer()) {
        Log(clap::LogWarning, "Grombler: the host refused the editor's timer; no editor");
        return false;
    }
    editor = std::move(made);
    return true;
}

void CClapPlugin::DestroyEditor() {
    if (OnThread(Thread::Main, "gui.destroy")) editor.reset();
}

bool CClapPlugin::Save(const clap::OStream& stream) {
    if (!OnThread(Thread::Main, "state.save")) return false;
    // A state still on its way to the audio thread is the one to save.
    std::vector<unsigned char> bytes =
        handover.load(std::memory_order_acquire) != Handover::Idle ? waitingState : instance->SaveState();
    if (bytes.empty()) {
        Log(clap::LogError, "Grombler: no state to save");
        return false;
    }
    // The switch the host and the panel show, posted or applied.
    const std::vector<unsigned char> bypass = BypassStateBytes(instance->Bypassed());
    bytes.insert(bytes.end(), bypass.begin(), bypass.end());
    return WriteWholeStream(stream, bytes.data(), bytes.size());
}

bool CClapPlugin::Load(const clap::IStream& stream) {
    if (!OnThread(Thread::Main, "state.load")) return false;
    const std::optional<std::vector<unsigned char>> bytes = ReadWholeStream(stream, StateLimit);
    if (!bytes) {
        Log(clap::LogError, "Grombler: the state could not be read whole; the current settings stay");
        return false;
    }
    // The chunk (whole floats, the settings and maybe a user's cabinet), then
    // the bypass record, whose five bytes set the length off the floats'
    // grid; a state saved before the bypass was kept holds the chunk alone
    // and leaves the switch as it is.
    std::span<const unsigned char> chunk(*bytes);
    std::optional<bool> bypassed;
    if (chunk.size() >= chunkSize + BypassStateSize && (chunk.size() - BypassStateSize) % sizeof(float) == 0) {
        bypassed = BypassInState(chunk.last(BypassStateSize));
        if (bypassed) chunk = chunk.first(chunk.size() - BypassStateSize);
    }
    // Checked before anything changes: a refused load leaves the settings
    // and a state still waiting for the audio thread as they are.
    const std::string problem = PreampInstance::StateProblem(chunk.data(), chunk.size());
    if (!problem.empty()) {
        Log(clap::LogError, ("Grombler: damaged " + problem + "; the current settings stay").c_str());
        return false;
    }
    TakeCheckedState(chunk);
    if (bypassed) instance->PostBypass(*bypassed);
    if (hostParams != nullptr && hostParams->rescan != nullptr) hostParams->rescan(host, clap::ParamRescanValues);
    return true;
}

void CClapPlugin::TakeCheckedState(std::span<const unsigned char> chunk) {
    // Another load still waiting is older than this one: take it back, or
    // let the audio thread finish taking it.
    Handover expected = Handover::Waiting;
    if (!handover.compare_exchange_strong(expected, Handover::Idle, std::memory_order_acquire)) {
        while (handover.load(std::memory_order_acquire) != Handover::Idle) std::this_thread::yield();
    }
    // The cabinet here, where building its response may take its time; the
    // settings here too, or on the audio thread when it runs.
    instance->TakeStateCabinet(chunk);
    if (!active.load()) {
        instance->LoadStateSettings(chunk.data(), chunk.size());
        PublishValues();
    } else {
        waitingState.assign(chunk.begin(), chunk.end());
        handover.store(Handover::Waiting, std::memory_order_release);
        // A sleeping host wakes the audio thread to take it.
        if (host->requestProcess != nullptr) host->requestProcess(host);
    }
}

std::uint32_t CClapPlugin::Latency() {
    if (!OnThread(Thread::Main, "latency.get")) return 0;
    return static_cast<std::uint32_t>(std::max(instance->Latency(), 0));
}

}  // namespace clapglue
