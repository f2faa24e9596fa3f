// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/PreampInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "effect/HostParameters.h"
#include "effect/StateChunk.h"
#include "runtime/AudioBlock.h"
#include "runtime/ScriptMath.h"
#include "runtime/SliderRules.h"

static_assert(
    [] {
        for (const PreampParameter& parameter : PreampParameters)
            if (parameter.id == PreampInstance::BypassId) return false;
        return true;
    }(),
    "the bypass id is a parameter's");
static_assert(BypassMix::Channels == PreampInstance::AudioChannels, "the bypass keeps every channel's input");

namespace {

constexpr auto OversampleIndex = static_cast<std::size_t>(ParameterIndex("Oversample"));
const PreampParameter& OversampleParameter = PreampParameters[OversampleIndex];
constexpr double NoHeldValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace

PreampInstance::PreampInstance(double sampleRate) : sampleRate(sampleRate), heldOversample(NoHeldValue) {
    effect.HostAdapter = this;
    // The glue settles a restored cabinet on its control thread (SettleCabinetFor).
    effect.settlesOnRestore = false;
    effect.DoReset();
}

PreampInstance::~PreampInstance() {
    effect.DoClose();
    effect.HostAdapter = nullptr;
}

void PreampInstance::Activate() {
    effect.DoResume();
    // Taken before the instance counts as active, so nothing of it is held;
    // the cabinet they choose is settled now, so that the first block already
    // plays its response.
    ApplyPostedChanges();
    ApplyHeldOversample();
    effect.SettleCabinet();
    Reset();
    active.store(true, std::memory_order_release);
    ReportSettledLatency();
}

void PreampInstance::Reset() {
    effect.ClearHistory();
    bypass.Restart();
}

// The effect reports its latency from the block section, so only once audio
// runs; formats that announce it at activation or read it between blocks need
// it as soon as the settings that cost it are in place.
void PreampInstance::ReportSettledLatency() { ReportLatency(ToIndex(effect.latency)); }

void PreampInstance::Deactivate() {
    effect.DoSuspend();
    active.store(false, std::memory_order_release);
    ApplyHeldOversample();
    ReportSettledLatency();
}

double PreampInstance::Setting(std::size_t index) const {
    if (index == OversampleIndex && !std::isnan(HeldOversample())) return HeldOversample();
    return effect.SliderValues[static_cast<std::size_t>(PreampParameters[index].slider)];
}

void PreampInstance::TakeValue(std::size_t index, double value) {
    if (index == OversampleIndex && holdLatency && active.load(std::memory_order_acquire)) {
        HoldOversample(value);
        return;
    }
    effect.SliderFromValue(static_cast<std::int32_t>(index), value);
}

void PreampInstance::HoldOversample(double value) {
    const double taken =
        SliderValueHeld(value, OversampleParameter.min, OversampleParameter.max, OversampleParameter.step);
    if (!std::isfinite(taken)) return;
    if (taken == effect.SliderValues[static_cast<std::size_t>(Slider::Oversample)]) {
        heldOversample.store(NoHeldValue, std::memory_order_release);
        return;
    }
    heldOversample.store(taken, std::memory_order_release);
    restartWanted.store(true, std::memory_order_release);
}

void PreampInstance::ApplyHeldOversample() {
    const double held = heldOversample.exchange(NoHeldValue, std::memory_order_acq_rel);
    if (!std::isnan(held)) effect.SliderFromValue(static_cast<std::int32_t>(OversampleIndex), held);
}

bool PreampInstance::PostParameterChange(std::uint32_t id, double value) {
    const PreampParameter* parameter = ParameterWithId(id);
    if (parameter == nullptr) return false;
    const auto index = static_cast<std::size_t>(parameter - PreampParameters.data());
    posted[index].store(value, std::memory_order_relaxed);
    postedMask.fetch_or(1u << index, std::memory_order_release);
    return true;
}

void PreampInstance::ApplyChange(std::uint32_t id, double value) {
    if (const PreampParameter* parameter = ParameterWithId(id))
        TakeValue(static_cast<std::size_t>(parameter - PreampParameters.data()), value);
}

void PreampInstance::ApplyPostedChanges() {
    // While a save reads the sliders, posted changes wait for the next block;
    // the audio itself never waits.
    if (!sliderGuard.TryEnter()) return;
    std::uint32_t mask = postedMask.exchange(0, std::memory_order_acquire);
    for (std::size_t index = 0; mask != 0; ++index, mask >>= 1)
        if ((mask & 1u) != 0) TakeValue(index, posted[index].load(std::memory_order_relaxed));
    sliderGuard.Leave();
}

void PreampInstance::PostBypass(bool on) { bypassed.store(on, std::memory_order_release); }

template <typename Sample>
void PreampInstance::ProcessEffect(const Sample* const* inputs, Sample* const* outputs, std::uint32_t first,
                                   std::uint32_t end) {
    const Sample* in[AudioChannels] = {inputs[0] + first, inputs[1] + first};
    Sample* out[AudioChannels] = {outputs[0] + first, outputs[1] + first};
    ProcessAudioBlock(effect, in, out, static_cast<std::int32_t>(end - first), AudioChannels);
}

template <typename Sample>
void PreampInstance::ProcessSpan(const Sample* const* inputs, Sample* const* outputs, std::uint32_t first,
                                 std::uint32_t end) {
    if (end <= first) return;
    if (bypass.EffectOnly()) {
        // The input's tail is kept before the effect may overwrite it in place.
        const Sample* in[AudioChannels] = {inputs[0] + first, inputs[1] + first};
        bypass.RememberTail(in, end - first);
        ProcessEffect(inputs, outputs, first, end);
        return;
    }
    for (std::uint32_t chunk = first; chunk < end; chunk += BypassMix::ChunkFrames) {
        const std::uint32_t chunkEnd = std::min(end, chunk + BypassMix::ChunkFrames);
        const Sample* in[AudioChannels] = {inputs[0] + chunk, inputs[1] + chunk};
        bypass.TakeDry(in, chunkEnd - chunk);
        ProcessEffect(inputs, outputs, chunk, chunkEnd);
        Sample* out[AudioChannels] = {outputs[0] + chunk, outputs[1] + chunk};
        bypass.Mix(out, static_cast<std::uint32_t>(std::max(Latency(), 0)));
    }
}

void PreampInstance::Process(const float* const* inputs, float* const* outputs, std::uint32_t frames,
                             std::span<const TimedParameterChange> changes) {
    ProcessTimed(inputs, outputs, frames, changes);
}

void PreampInstance::Process(const double* const* inputs, double* const* outputs, std::uint32_t frames,
                             std::span<const TimedParameterChange> changes) {
    ProcessTimed(inputs, outputs, frames, changes);
}

template <typename Sample>
void PreampInstance::ProcessTimed(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames,
                                  std::span<const TimedParameterChange> changes) {
    ApplyPostedChanges();
    bypass.SetBypassed(bypassed.load(std::memory_order_acquire));
    std::uint32_t done = 0;
    for (const TimedParameterChange& change : changes) {
        // A change past the block holds from its last frame; one out of
        // order holds from where the block has got to.
        const std::uint32_t at = std::clamp(change.offset, done, frames > 0 ? frames - 1 : 0);
        ProcessSpan(inputs, outputs, done, at);
        done = std::max(done, at);
        if (change.id == BypassId) {
            bypass.SetBypassed(change.value >= 0.5);
            bypassed.store(bypass.Bypassed(), std::memory_order_release);
            continue;
        }
        if (!sliderGuard.TryEnter()) {
            // A save is reading the sliders: the change waits in the inbox.
            PostParameterChange(change.id, change.value);
            continue;
        }
        ApplyChange(change.id, change.value);
        sliderGuard.Leave();
    }
    ProcessSpan(inputs, outputs, done, frames);
    ReportSettledLatency();
}

std::vector<unsigned char> PreampInstance::SaveState(std::span<const ParameterValue> comingValues) {
    std::vector<unsigned char> chunk;
    sliderGuard.Enter();
    void* data = nullptr;
    const std::int32_t size = effect.GetChunk(&data, false);
    if (size > 0 && data != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        chunk.assign(bytes, bytes + size);
        const std::uint32_t mask = postedMask.load(std::memory_order_acquire);
        for (std::size_t index = 0; index < PreampParameters.size(); ++index) {
            const PreampParameter& parameter = PreampParameters[index];
            // Each value taken as the slider rule would take it, in the order
            // the next block applies them.
            const double current = effect.SliderValues[static_cast<std::size_t>(parameter.slider)];
            double next = Setting(index);
            const auto take = [&](double value) {
                next = SliderChangeFrom(next, value, parameter.min, parameter.max, parameter.step).value_or(next);
            };
            if ((mask & (1u << index)) != 0) take(posted[index].load(std::memory_order_relaxed));
            for (const ParameterValue& coming : comingValues)
                if (coming.id == parameter.id) take(coming.value);
            if (next != current) PutSliderInChunk(chunk, parameter.slider, next);
        }
    }
    sliderGuard.Leave();
    return chunk;
}

std::string PreampInstance::StateProblem(const void* bytes, std::size_t size) {
    // The settings' length is the length to expect, and a user's cabinet
    // after them (checked whole) the only thing a state may add.
    const std::size_t expected = TTavrinEffect::SettingsValues * sizeof(float);
    const bool withCabinet = TTavrinEffect::ChunkHoldsCabinet(bytes, size);
    std::string problem = withCabinet ? TTavrinEffect::ChunkCabinetProblem(bytes, size) : std::string();
    if (problem.empty()) problem = StateChunkProblem(bytes, size, withCabinet ? size : expected);
    return problem;
}

std::string PreampInstance::LoadState(const void* bytes, std::size_t size) {
    std::string problem = StateProblem(bytes, size);
    if (!problem.empty()) return problem;
    RestoreState(bytes, size, true);
    return {};
}

void PreampInstance::TakeStateCabinet(std::span<const unsigned char> chunk) {
    CabinetInChunk cabinet = TTavrinEffect::ChunkCabinet(chunk.data(), chunk.size());
    std::shared_ptr<const UserCabinet> user;
    if (auto* read = std::get_if<UserCabinet>(&cabinet)) user = std::make_shared<const UserCabinet>(std::move(*read));
    const std::optional<double> on = SliderInChunk(chunk, Slider::Cabinet);
    const std::optional<double> type = SliderInChunk(chunk, Slider::CabinetType);
    if (on && type) effect.TakeRestoredCabinet(TTavrinEffect::CabinetChoiceOf(*on, *type), std::move(user));
}

std::string PreampInstance::LoadStateSettings(const void* bytes, std::size_t size) {
    // Only the settings are looked at: the cabinet after them was checked and
    // taken on a control thread, and reading it again here would allocate.
    const std::size_t settings = TTavrinEffect::SettingsValues * sizeof(float);
    std::string problem = StateChunkProblem(bytes, std::min(size, settings), settings);
    if (!problem.empty()) return problem;
    RestoreState(bytes, settings, false);
    return {};
}

void PreampInstance::RestoreState(const void* bytes, std::size_t size, bool withCabinet) {
    // Changes posted before the load are older than the state it brings.
    postedMask.store(0, std::memory_order_release);
    const double runningOversample = effect.SliderValues[static_cast<std::size_t>(Slider::Oversample)];
    if (withCabinet)
        effect.SetChunk(bytes, static_cast<std::uint32_t>(size), false);
    else
        effect.SetSettingsChunk(bytes, static_cast<std::uint32_t>(size));
    if (holdLatency && active.load(std::memory_order_acquire)) {
        // The state's oversampling waits for the restart; the running one stays.
        const double loaded = effect.SliderValues[static_cast<std::size_t>(Slider::Oversample)];
        effect.SliderFromValue(static_cast<std::int32_t>(OversampleIndex), runningOversample);
        HoldOversample(loaded);
    }
    ReportSettledLatency();
}

void PreampInstance::SettleCabinetFor(std::span<const unsigned char> chunk) {
    const std::optional<double> cabinet = SliderInChunk(chunk, Slider::Cabinet);
    const std::optional<double> type = SliderInChunk(chunk, Slider::CabinetType);
    if (cabinet && type) effect.SettleCabinetChoice(TTavrinEffect::CabinetChoiceOf(*cabinet, *type));
}

std::string PreampInstance::UseUserCabinet(UserCabinet cabinet) {
    std::string problem = UserCabinetProblem(cabinet);
    if (problem.empty()) effect.UseUserCabinet(std::make_shared<const UserCabinet>(std::move(cabinet)));
    return problem;
}

float PreampInstance::SampleRate() { return static_cast<float>(sampleRate); }

// Hosts may run any block length up to their own maximum; the effect never asks.

void PreampInstance::ReportLatency(std::int32_t samples) {
    if (latency.exchange(samples, std::memory_order_acq_rel) != samples)
        latencyChanged.store(true, std::memory_order_release);
}

// The effect does not follow the transport.
bool PreampInstance::AskTime(std::int32_t /*wanted*/, HostTime& /*time*/) { return false; }
