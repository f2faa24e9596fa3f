// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the slider values and the slider-change section slot.
#pragma once

#include <array>

#include "runtime/ScriptMath.h"
#include "runtime/TavrinOrvel.h"

class CTavrinSliders : public CTavrinOrvel {
public:
    static constexpr int SliderValueCount = 128;

    std::array<double, SliderValueCount> SliderValues{};

    // Slider access by a computed script value: ToIndex, then the low 7 bits,
    // so 128 selects entry 0 and -1 selects entry 127.
    double& SliderAt(double value) { return SliderValues[static_cast<unsigned>(ToIndex(value) & 127)]; }

    virtual void DoSlider() {}

protected:
    CTavrinSliders() = default;
    ~CTavrinSliders() = default;
};
