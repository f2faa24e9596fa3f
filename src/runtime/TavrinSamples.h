// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the per-frame channel exchange area and the block and sample
// section slots. The audio bridge stores channel c's input in SampleSlots[c]
// before DoSample and reads channel c's output from the same entry after it.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/TavrinSliders.h"

class CTavrinSamples : public CTavrinSliders {
public:
    static constexpr int SampleSlotCount = 64;

    std::array<double, SampleSlotCount> SampleSlots{};

    virtual void DoBlock() {}
    virtual void DoSample() {}
    // The sample section over a whole block of two channels, for a runtime
    // that can do it faster than frame by frame: frame i of channel c is read
    // from inputs[c][i] and its result written to outputs[c][i], exactly as
    // SampleSlots and DoSample would carry them, and the slots are left as
    // the last frame leaves them. Every input frame is read before its output
    // is written, so the buffers may be the same. Answers false, with
    // nothing changed, when the runtime has no such path.
    virtual bool DoSampleBlock(const double* const* /*inputs*/, double* const* /*outputs*/, std::int32_t /*frames*/) {
        return false;
    }

protected:
    CTavrinSamples() = default;
    ~CTavrinSamples() = default;
};
