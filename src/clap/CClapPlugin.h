// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of the CLAP plug-in: the host's calls translated for the
// format-neutral PreampInstance. Parameter values are the sliders' own units;
// value events reach the instance as changes timed within the block, so they
// take effect at their frames. Each call is checked against the thread the
// format gives it (where the host can tell) and refused off it, but for
// processing, which a host's wrong answer must not silence.
//
// Threads: the main thread makes every call but process, start/stop/reset
// and an active flush, which come from the audio thread. A state load may
// arrive while the audio thread runs: it is checked on the main thread and
// handed over whole to the next block, never applied beside one.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "clap/CClapEditor.h"
#include "clap/ClapInterface.h"
#include "clap/ClapParameters.h"
#include "clap/EditQueue.h"
#include "effect/PreampInstance.h"

namespace clapglue {

class CClapPlugin final {
public:
    // `functions` is the record every instance answers with; this one's
    // carries the instance as its data.
    CClapPlugin(const clap::Host* host, const clap::Plugin& functions);
    ~CClapPlugin();
    CClapPlugin(const CClapPlugin&) = delete;
    CClapPlugin& operator=(const CClapPlugin&) = delete;

    const clap::Plugin* Record() const { return &record; }
    static CClapPlugin& Of(const clap::Plugin* plugin) { return *static_cast<CClapPlugin*>(plugin->pluginData); }

    bool Init();
    bool Activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void Deactivate();
    bool StartProcessing();
    void StopProcessing();
    void Reset();
    clap::ProcessStatus Process(const clap::Process& process);

    // params
    bool ParameterValue(clap::Id id, double& value);
    bool ValueToText(clap::Id id, double value, char* out, std::uint32_t capacity);
    bool TextToValue(clap::Id id, const char* text, double& value);
    void Flush(const clap::InputEvents* in, const clap::OutputEvents* out);
    bool OnMainThreadCall(const char* call);

    // state
    bool Save(const clap::OStream& stream);
    bool Load(const clap::IStream& stream);

    // latency
    std::uint32_t Latency();

    // preset-load: a preset the discovery factory described, applied as the
    // panel applies one (every parameter set, the rest of the state kept)
    // and announced to the host; a missing or damaged one is reported to it
    // and changes nothing.
    bool LoadPreset(std::uint32_t locationKind, const char* location, const char* loadKey);

    // gui: the editor exists from create to destroy; null otherwise.
    bool CreateEditor(const char* api, bool floating);
    void DestroyEditor();
    CClapEditor* Editor() { return editor.get(); }

    static constexpr std::size_t MaxTimedChanges = 128;

private:
    enum class Thread { Main, Audio };
    bool OnThread(Thread thread, const char* call);
    // Processing goes on where the host's own thread check denies the thread
    // it processes on (Qtractor's export runs on a thread of its own): its
    // answer is wrong, and refusing would silence the audio. Logged once.
    void NoteAudioThread(const char* call);
    void Log(clap::LogSeverity severity, const char* message) const;

    // The value events of a list, timed from frame `start` of the block, as
    // changes for the instance; the block runs in parts where they overflow.
    template <typename Sample>
    clap::ProcessStatus RunBlock(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames,
                                 const clap::InputEvents* events);
    // The values the sliders hold now, for get_value on the main thread.
    void PublishValues();
    // The value the host and the editor see for a parameter (0 for none).
    double ShownValue(clap::Id id) const;
    // The panel's edits: the value to the instance at once, the gesture and
    // value events to the host with the next process or flush, which the host
    // is asked for.
    void QueueEdit(const QueuedEdit& edit);
    // Pushes the queued edits as output events, in order, while the host takes them.
    void SendEdits(const clap::OutputEvents* out);
    // A checked state waiting for the audio thread is taken into the instance.
    void TakeWaitingState();
    // A checked chunk taken: at once while inactive, else handed to the next block.
    void TakeCheckedState(std::span<const unsigned char> chunk);
    void PresetNotLoaded(std::uint32_t locationKind, const char* location, const char* loadKey,
                         const std::string& problem);
    void NoteLatency();

    clap::Plugin record{};
    const clap::Host* host;
    const clap::HostLog* hostLog = nullptr;
    const clap::HostThreadCheck* threadCheck = nullptr;
    const clap::HostLatency* hostLatency = nullptr;
    const clap::HostParams* hostParams = nullptr;
    const clap::HostPresetLoad* hostPresetLoad = nullptr;

    // Made again when a host activates at another sample rate, the state carried over.
    std::unique_ptr<PreampInstance> instance;
    double instanceRate;
    // The length of the settings' chunk, which every instance of the effect saves.
    const std::size_t chunkSize;
    std::atomic<bool> active{false};
    std::uint32_t announcedLatency = UINT32_MAX;
    std::atomic<bool> restartAsked{false};

    std::array<std::atomic<double>, TableParameterCount> values{};

    // A state loaded while active: written by the main thread while Idle,
    // read by the audio thread while Taking.
    enum class Handover { Idle, Waiting, Taking };
    std::atomic<Handover> handover{Handover::Idle};
    std::vector<unsigned char> waitingState;

    std::array<TimedParameterChange, MaxTimedChanges> timedChanges{};
    std::atomic<bool> threadFaultLogged{false};
    std::atomic<bool> audioThreadFaultLogged{false};

    EditQueue outgoing;
    std::unique_ptr<CClapEditor> editor;
};

}  // namespace clapglue
