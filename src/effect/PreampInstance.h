// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of the preamp as every plug-in format's glue sees it: the
// effect it owns, parameter changes from any thread, audio through the one
// block path, the latency to announce and the one checked state. A glue
// translates its format's calls into these and nothing below knows of it.
//
// Threads: PostParameterChange, PostBypass and LatencyChanged/Latency may come from any
// thread. Process runs on the audio thread and never waits. SaveState may run
// beside Process (it waits for the audio thread's short slider update, never
// the other way round). Activate, Deactivate, Reset and LoadState come from
// one thread at a time while Process does not run, as every format's state
// restore and activation rules allow (a glue whose host may break them keeps
// the calls apart itself).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effect/BypassMix.h"
#include "effect/PreampParameters.h"
#include "effect/SliderGuard.h"
#include "effect/TTavrinEffect.h"
#include "effect/UserCabinet.h"
#include "runtime/RuntimeHost.h"

// A parameter's value in its own units.
struct ParameterValue {
    std::uint32_t id = 0;
    double value = 0;
};

// A parameter change a host timed within the block it came with, in the
// parameter's own units, holding from frame `offset` of that block on.
struct TimedParameterChange {
    std::uint32_t id = 0;
    double value = 0;
    std::uint32_t offset = 0;
};

class PreampInstance final : private RuntimeHost {
public:
    explicit PreampInstance(double sampleRate);
    ~PreampInstance();
    PreampInstance(const PreampInstance&) = delete;
    PreampInstance& operator=(const PreampInstance&) = delete;

    // A clean start, as a fresh instance with these settings makes it: the
    // changes posted so far applied, an oversampling held back taken (see
    // HoldLatencyWhileActive), then every history (the signal path's
    // memories, the bypass crossfade, the latency report) cleared.
    void Activate();
    // Stops; an oversampling held back is taken and its latency reported.
    void Deactivate();
    // The histories cleared as Activate clears them, the settings and the
    // latency as they are; real-time safe, for a host's reset on its audio
    // thread.
    void Reset();

    // For formats whose latency must stay constant while active: from now on
    // an Oversample change that comes while active (as a change, posted or in
    // a loaded state) is held back, the running oversampling and its latency
    // kept, until the next Deactivate or Activate; the glue asks its host for
    // that restart when RestartWanted says so.
    void HoldLatencyWhileActive() { holdLatency = true; }
    // Whether an oversampling was held back since the glue last asked (which
    // clears the flag).
    bool RestartWanted() { return restartWanted.exchange(false, std::memory_order_acq_rel); }
    // A parameter's setting as the host should see it (by its place in the
    // table): the slider's value, or the oversampling held back. For the
    // audio thread, or any thread while Process does not run.
    double Setting(std::size_t index) const;

    // Leaves a parameter's new value (in its own units) for the start of the
    // next block, the latest value winning; false for an id no parameter has.
    bool PostParameterChange(std::uint32_t id, double value);

    // The host's bypass switch, an id no table parameter has: as a timed
    // change (value 0 or 1) it switches at its frame, like any parameter.
    static constexpr std::uint32_t BypassId = 100;
    // Leaves the bypass switch for the start of the next block.
    void PostBypass(bool bypassed);
    // The bypass as last posted or applied.
    bool Bypassed() const { return bypassed.load(std::memory_order_acquire); }

    // One block of two channels (the left one is processed, both outputs
    // carry the result; bypassed, each output its own input), at the host's
    // precision. The changes, ordered by
    // offset, split the block at their frames; an offset past the block holds
    // from its last frame. An empty block (a host delivering changes only)
    // applies its changes, and the latency they cost is reported at once.
    void Process(const float* const* inputs, float* const* outputs, std::uint32_t frames,
                 std::span<const TimedParameterChange> changes = {});
    void Process(const double* const* inputs, double* const* outputs, std::uint32_t frames,
                 std::span<const TimedParameterChange> changes = {});

    // The delay of the output behind the input, in samples, and whether it
    // changed since the glue last asked (which clears the flag), so that each
    // glue announces it on the thread its format requires.
    std::int32_t Latency() const { return latency.load(std::memory_order_acquire); }
    bool LatencyChanged() { return latencyChanged.exchange(false, std::memory_order_acq_rel); }

    // The state chunk as the next block will leave the settings: with every
    // posted change in it, then the values the glue will hand over with that
    // block (a format whose controls the host writes directly, as LV2's
    // ports). Empty when the effect offers none.
    std::vector<unsigned char> SaveState(std::span<const ParameterValue> comingValues = {});
    // Takes a chunk whole or not at all: empty on success, otherwise why not
    // (one line for the host's log), the settings left as they were.
    std::string LoadState(const void* bytes, std::size_t size);
    // Why a state cannot be loaded: it is the settings' chunk followed by a
    // user's cabinet or by nothing, checked whole. Empty when it can be.
    static std::string StateProblem(const void* bytes, std::size_t size);
    // The longest state in bytes: the settings and the longest cabinet.
    static constexpr std::size_t LongestState =
        (TTavrinEffect::SettingsValues + UserCabinetLongestValues) * sizeof(float);

    // A state loaded in two steps, for a glue that hands it to the audio
    // thread: first, on a control thread, its cabinet (the user's cabinet it
    // carries, or none, and the choice its settings make, settled), then,
    // wherever the glue loads it, its settings, which neither waits nor
    // allocates. Both take a state StateProblem passed.
    void TakeStateCabinet(std::span<const unsigned char> chunk);
    std::string LoadStateSettings(const void* bytes, std::size_t size);

    // Settles, on a control thread, the cabinet a state about to be loaded
    // chooses, so that it plays from the block that takes the state, also
    // where the glue hands the state to the audio thread to load.
    void SettleCabinetFor(std::span<const unsigned char> chunk);

    // The user's own cabinet (from a file), played when Cabinet Type is User
    // and carried in the state; from a control thread, at any time. Empty on
    // success, otherwise why it cannot be used (nothing changed).
    std::string UseUserCabinet(UserCabinet cabinet);

    // Read by the audio thread, or by any thread while Process does not run.
    const TTavrinEffect& Effect() const { return effect; }

    static constexpr std::uint32_t AudioChannels = 2;

private:
    void ApplyPostedChanges();
    // Restores a checked state: with its cabinet, or its settings alone.
    void RestoreState(const void* bytes, std::size_t size, bool withCabinet);
    void ReportSettledLatency();
    void ApplyChange(std::uint32_t id, double value);
    // A value for the parameter at `index` in the table, held back where it
    // is an Oversample change to hold.
    void TakeValue(std::size_t index, double value);
    // Holds back an oversampling (in the slider's units) or, where it is the
    // running one, drops what was held.
    void HoldOversample(double value);
    void ApplyHeldOversample();
    double HeldOversample() const { return heldOversample.load(std::memory_order_acquire); }
    template <typename Sample>
    void ProcessTimed(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames,
                      std::span<const TimedParameterChange> changes);
    template <typename Sample>
    void ProcessSpan(const Sample* const* inputs, Sample* const* outputs, std::uint32_t first, std::uint32_t end);
    template <typename Sample>
    void ProcessEffect(const Sample* const* inputs, Sample* const* outputs, std::uint32_t first, std::uint32_t end);

    // RuntimeHost: what the effect's audio side asks of its host, answered
    // here; the panel belongs to a format's UI, which works on its own copy.
    float SampleRate() override;
    void ReportLatency(std::int32_t samples) override;
    bool AskTime(std::int32_t wanted, HostTime& time) override;

    TTavrinEffect effect;
    const double sampleRate;
    SliderGuard sliderGuard;

    // The inbox: one slot per parameter and a bit per slot that holds a value
    // the audio thread has not applied yet.
    static_assert(PreampParameters.size() <= 32, "the inbox keeps one bit per parameter");
    std::array<std::atomic<double>, PreampParameters.size()> posted{};
    std::atomic<std::uint32_t> postedMask{0};

    BypassMix bypass;
    std::atomic<bool> bypassed{false};

    std::atomic<std::int32_t> latency{0};
    std::atomic<bool> latencyChanged{false};

    bool holdLatency = false;
    std::atomic<bool> active{false};
    // The Oversample setting waiting for a restart, not a number for none.
    std::atomic<double> heldOversample;
    std::atomic<bool> restartWanted{false};
};
