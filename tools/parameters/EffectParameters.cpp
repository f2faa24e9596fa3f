// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectParameters.h"

#include <array>
#include <vector>

// The interface's nominal text sizes are small and plug-ins routinely write
// more; a generous zeroed buffer with a forced terminator holds either.
std::string effectText(vst2::AEffect& effect, vst2::Int32 opcode, int index) {
    std::array<char, 512> buffer{};
    effect.dispatcher(&effect, opcode, index, 0, buffer.data(), 0.0f);
    // A text that fills all 512 bytes gives up its last character here, so the string built next
    // ends inside the buffer.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

std::string EffectParameters::name(int index) const { return effectText(effect_, vst2::effGetParamName, index); }
std::string EffectParameters::label(int index) const { return effectText(effect_, vst2::effGetParamLabel, index); }
std::string EffectParameters::display(int index) const { return effectText(effect_, vst2::effGetParamDisplay, index); }
float EffectParameters::value(int index) const { return effect_.getParameter(&effect_, index); }
void EffectParameters::set(int index, float normalised) { effect_.setParameter(&effect_, index, normalised); }

bool EffectParameters::setFromText(int index, const std::string& text) {
    // The dispatcher is handed a writable, terminated copy: "-6" goes over as three bytes.
    std::vector<char> writable(text.begin(), text.end());
    writable.push_back('\0');
    return effect_.dispatcher(&effect_, vst2::effString2Parameter, index, 0, writable.data(), 0.0f) != 0;
}
