// Layer holding the per-frame channel exchange area and the block and sample
// section slots. The audio bridge stores channel c's input in SampleSlots[c]
// before DoSample and reads channel c's output from the same entry after it.
#pragma once

#include <array>

#include "runtime/TavrinSliders.h"

class CTavrinSamples : public CTavrinSliders
{
public:
    static constexpr int SampleSlotCount = 64;

    std::array<double, SampleSlotCount> SampleSlots{};

    virtual void DoBlock() {}
    virtual void DoSample() {}

protected:
    CTavrinSamples() = default;
    ~CTavrinSamples() = default;
};
