// SPDX-License-Identifier: GPL-3.0-or-later
// A runtime object whose sections record that they ran, in order, and whose
// serialize section moves the first few slider values through handle 0.
#pragma once

#include <string>
#include <vector>

#include "runtime/Tavrin.h"

class RecordingTavrin : public TTavrin {
public:
    static constexpr int SerializedSliders = 4;

    std::vector<std::string> Calls;

    int CountOf(const std::string& section) const {
        int count = 0;
        for (const std::string& call : Calls) count += call == section ? 1 : 0;
        return count;
    }

    void DoSlider() override { Calls.push_back("slider"); }
    void DoInit() override { Calls.push_back("init"); }
    void DoSerialize() override {
        Calls.push_back("serialize");
        for (int i = 0; i < SerializedSliders; ++i) FileVar(0, SliderValues[static_cast<std::size_t>(i)]);
    }
};
