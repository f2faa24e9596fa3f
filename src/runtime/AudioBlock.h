// SPDX-License-Identifier: GPL-3.0-or-later
// Moves one host block of audio through the runtime, whatever plug-in format
// delivered it: DoBlock once, then two channels through the runtime's block
// path when it has one, and otherwise per frame the inputs into SampleSlots,
// DoSample, the slots into the outputs. Each frame's inputs are all read
// before DoSample and its outputs written after it, so in-place buffers give
// the same result as separate ones. Flush-to-zero holds for the call.
#pragma once

#include <cstdint>

class TTavrin;

// channels: how many of the buffers (and SampleSlots) to use; at most
// TTavrin::SampleSlotCount. A sample the host's precision cannot hold as a
// finite number leaves as silence.
void ProcessAudioBlock(TTavrin& runtime, const float* const* inputs, float* const* outputs, std::int32_t frames,
                       std::int32_t channels);
void ProcessAudioBlock(TTavrin& runtime, const double* const* inputs, double* const* outputs, std::int32_t frames,
                       std::int32_t channels);
