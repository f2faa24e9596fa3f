// SPDX-License-Identifier: GPL-3.0-or-later
// The audio thread's side: a host block and its parameter queues turned into
// one instance block with its changes at their frames. Nothing here
// allocates, waits or calls the host back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "effect/HostParameters.h"
#include "vst3/CVst3Plugin.h"

namespace vst3glue {

using namespace vst3;

namespace {

template <typename Sample>
Sample** ChannelsOf(const AudioBusBuffers& bus);
template <>
float** ChannelsOf<float>(const AudioBusBuffers& bus) {
    return bus.channelBuffers32;
}
template <>
double** ChannelsOf<double>(const AudioBusBuffers& bus) {
    return bus.channelBuffers64;
}

// The first bus's channels that a host really supplied, at most two.
template <typename Sample>
int UsableChannels(int32 busCount, const AudioBusBuffers* buses, Sample* (&channels)[2]) {
    channels[0] = channels[1] = nullptr;
    if (busCount < 1 || buses == nullptr) return 0;
    Sample** buffers = ChannelsOf<Sample>(buses[0]);
    if (buffers == nullptr) return 0;
    const int count = std::clamp(buses[0].numChannels, 0, 2);
    for (int c = 0; c < count; ++c) {
        if (buffers[c] == nullptr) return c;
        channels[c] = buffers[c];
    }
    return count;
}

// Below the smallest step of 32-bit integer audio: nothing a host writes or
// plays back keeps any of it. The samples stay as they are; the flag lets a
// host skip what follows.
constexpr double SilentLevel = 1.0 / 2147483648.0;

template <typename Sample>
bool IsSilent(const Sample* channel, std::uint32_t frames) {
    return std::all_of(channel, channel + frames, [](Sample sample) { return std::fabs(sample) < SilentLevel; });
}

template <typename Sample>
void Silence(ProcessData& data, std::uint32_t frames) {
    Sample* out[2];
    const int outputs = UsableChannels<Sample>(data.numOutputs, data.outputs, out);
    for (int c = 0; c < outputs; ++c) std::fill_n(out[c], frames, Sample{0});
    if (outputs > 0) data.outputs[0].silenceFlags = (std::uint64_t{1} << outputs) - 1;
}

}  // namespace

std::size_t CVst3Plugin::CollectChanges(IParameterChanges* queues) {
    if (queues == nullptr) return 0;
    std::size_t count = 0;
    bool settingsChanged = false;
    const int32 queueCount = queues->getParameterCount();
    for (int32 q = 0; q < queueCount; ++q) {
        IParamValueQueue* queue = queues->getParameterData(q);
        if (queue == nullptr) continue;
        const ParamID id = queue->getParameterId();
        const PreampParameter* parameter = ParameterWithId(id);
        const int32 points = queue->getPointCount();
        if (id == ProgramId) {
            // One program per block: the last one selected.
            int32 offset = 0;
            ParamValue value = 0;
            if (points > 0 && queue->getPoint(points - 1, &offset, &value) == kResultOk && std::isfinite(value)) {
                programRequest = value;
                programRequestOffset = static_cast<std::uint32_t>(std::max(offset, 0));
            }
            continue;
        }
        if (parameter == nullptr && id != BypassId) continue;
        // With no room left for every point, the queue's last one still
        // comes, so that the block ends on the value the host meant.
        const int32 first = points <= static_cast<int32>(changes.size() - count) ? 0 : points - 1;
        for (int32 k = std::max(first, 0); k < points && count < changes.size(); ++k) {
            int32 offset = 0;
            ParamValue value = 0;
            if (queue->getPoint(k, &offset, &value) != kResultOk || !std::isfinite(value)) continue;
            const double normalised = std::clamp(value, 0.0, 1.0);
            const TimedParameterChange change{
                id, parameter != nullptr ? ParameterPlain(*parameter, normalised) : (normalised >= 0.5 ? 1.0 : 0.0),
                static_cast<std::uint32_t>(std::max(offset, 0))};
            // Sorted by frame as they come, each after those at its frame.
            InsertChange(change, count++);
            if (parameter != nullptr) settingsChanged = true;
        }
    }
    // Settings changed without a program: selecting the last one again loads it.
    if (settingsChanged && std::isnan(programRequest)) loadedProgram.store(-1);
    return count;
}

void CVst3Plugin::InsertChange(const TimedParameterChange& change, std::size_t count) {
    std::size_t at = count;
    while (at > 0 && changes[at - 1].offset > change.offset) {
        changes[at] = changes[at - 1];
        --at;
    }
    changes[at] = change;
}

std::size_t CVst3Plugin::AddProgramChanges(std::size_t count) {
    if (std::isnan(programRequest)) return count;
    if (!programsGuard.TryEnter()) {
        // The UI thread is replacing the list: the selection waits for the
        // start of the next block.
        programRequestOffset = 0;
        return count;
    }
    const ProgramList& list = Programs();
    const int32 index = list.IndexOf(programRequest);
    const Program* program = list.At(index);
    // Taken once, whether the controller handed it over first or not; a
    // damaged preset changes nothing.
    if (program != nullptr && !program->damaged && loadedProgram.exchange(index) != index) {
        for (std::size_t p = 0; p < PreampParameters.size(); ++p) {
            const PreampParameter& parameter = PreampParameters[p];
            InsertChange({parameter.id, ParameterPlain(parameter, program->values[p]), programRequestOffset}, count++);
        }
    }
    programsGuard.Leave();
    programRequest = std::numeric_limits<double>::quiet_NaN();
    return count;
}

template <typename Sample>
tresult CVst3Plugin::ProcessAudio(ProcessData& data, std::uint32_t frames, std::size_t changeCount) {
    const std::span<const TimedParameterChange> timed{changes.data(), changeCount};
    Sample* in[2];
    Sample* out[2];
    const int inputs = UsableChannels<Sample>(data.numInputs, data.inputs, in);
    const int outputs = UsableChannels<Sample>(data.numOutputs, data.outputs, out);
    if (frames == 0 || outputs == 0) {
        // Changes only (or nowhere to write): they still apply, in order.
        instance->Process(static_cast<const Sample* const*>(nullptr), static_cast<Sample* const*>(nullptr), 0, timed);
        return frames == 0 ? kResultOk : kInvalidArgument;
    }
    // A channel the host left out reads silence or writes into a spare one.
    auto* silence = reinterpret_cast<Sample*>(spare.data());
    auto* discard = reinterpret_cast<Sample*>(spare.data() + spare.size() / 2);
    const Sample* source[2] = {inputs > 0 ? in[0] : silence, inputs > 1 ? in[1] : (inputs > 0 ? in[0] : silence)};
    Sample* target[2] = {out[0], outputs > 1 ? out[1] : discard};
    instance->Process(source, target, frames, timed);
    std::uint64_t silent = 0;
    for (int c = 0; c < outputs; ++c)
        if (IsSilent(out[c], frames)) silent |= std::uint64_t{1} << c;
    data.outputs[0].silenceFlags = silent;
    return kResultOk;
}

tresult VST3_CALL CVst3Plugin::process(ProcessData* data) {
    if (data == nullptr) return kInvalidArgument;
    if (!active) return kNotInitialized;
    if (data->symbolicSampleSize != sampleSize || data->numSamples < 0 || data->numSamples > maxFrames)
        return kInvalidArgument;
    const auto frames = static_cast<std::uint32_t>(data->numSamples);
    if (!instanceGuard.TryEnter()) {
        // The UI thread is loading a state: this block is silence, not a
        // wait, and its changes wait in the instance's inbox for the next.
        const std::size_t changeCount = CollectChanges(data->inputParameterChanges);
        // A program selected here is taken at the start of the next block.
        programRequestOffset = 0;
        for (const TimedParameterChange& change : std::span(changes.data(), changeCount)) {
            if (change.id == BypassId)
                instance->PostBypass(change.value >= 0.5);
            else
                instance->PostParameterChange(change.id, change.value);
        }
        if (sampleSize == kSample64)
            Silence<double>(*data, frames);
        else
            Silence<float>(*data, frames);
        return kResultOk;
    }
    if (restartPending.exchange(false, std::memory_order_acq_rel)) instance->Reset();
    LoadHandedOverState();
    const std::size_t changeCount = AddProgramChanges(CollectChanges(data->inputParameterChanges));
    const tresult result = sampleSize == kSample64 ? ProcessAudio<double>(*data, frames, changeCount)
                                                   : ProcessAudio<float>(*data, frames, changeCount);
    instanceGuard.Leave();
    return result;
}

}  // namespace vst3glue
