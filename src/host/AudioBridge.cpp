// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x side of the audio path: finds the instance's runtime and hands
// the block to the format-neutral block processing with the channel count
// cached for the process.
#include "host/EntryFunctions.h"
#include "host/HostServices.h"
#include "runtime/AudioBlock.h"
#include "runtime/Tavrin.h"

#include <algorithm>

namespace {

// The channel count of the first instance that processes in this precision,
// kept for the life of the process. Every instance declares the same count;
// it is capped at the number of channel slots.
template <typename Sample>
std::int32_t cachedChannelCount(COrvel* adapter) {
    static const std::int32_t count = std::min(HostGetNumInputs(adapter), TTavrin::SampleSlotCount);
    return count;
}

template <typename Sample>
void processBlock(COrvel* adapter, Sample** inputs, Sample** outputs, std::int32_t frames) {
    TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr) {
        return;
    }
    ProcessAudioBlock(*runtime, inputs, outputs, frames, cachedChannelCount<Sample>(adapter));
}

}  // namespace

void OnProcessReplacing(COrvel* adapter, float** inputs, float** outputs, std::int32_t frames) {
    processBlock(adapter, inputs, outputs, frames);
}

void OnProcessDoubleReplacing(COrvel* adapter, double** inputs, double** outputs, std::int32_t frames) {
    processBlock(adapter, inputs, outputs, frames);
}
