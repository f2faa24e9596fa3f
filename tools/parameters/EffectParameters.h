// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters of one effect instance as the VST 2.x interface shows them:
// names, labels, display texts and normalised values, read and written
// through the effect's record the way a host does it.
#pragma once

#include "platform/vst2/AEffect.h"

#include <optional>
#include <string>

// A text the effect writes for a request (names, labels, displays ...).
std::string effectText(vst2::AEffect& effect, vst2::Int32 opcode, int index);

class EffectParameters {
public:
    explicit EffectParameters(vst2::AEffect& effect) : effect_(effect) {}

    int count() const { return effect_.numParams; }
    std::string name(int index) const;
    std::string label(int index) const;
    std::string display(int index) const;
    float value(int index) const;
    void set(int index, float normalised);
    // The effect's own text-to-value conversion; false when it has none or
    // refuses the text.
    bool setFromText(int index, const std::string& text);

private:
    vst2::AEffect& effect_;
};
