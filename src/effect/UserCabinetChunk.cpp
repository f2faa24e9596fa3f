// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/UserCabinetChunk.h"

#include "effect/CabinetResponses.h"
#include "effect/StateChunk.h"
#include "effect/TTavrinEffect.h"

#include <algorithm>
#include <cstring>

namespace {

// Cuts a state to its settings and, to make it play a user's cabinet, sets two sliders there and
// appends the cabinet's floats as raw bytes.
constexpr std::size_t SettingsBytes = TTavrinEffect::SettingsValues * sizeof(float);

}  // namespace

std::vector<unsigned char> StateSettingsOnly(std::span<const unsigned char> state) {
    // The smaller size keeps a short state from being read past its end.
    return {state.begin(), state.begin() + static_cast<std::ptrdiff_t>(std::min(state.size(), SettingsBytes))};
}

std::vector<unsigned char> StatePlayingUserCabinet(std::span<const unsigned char> state, const UserCabinet& cabinet) {
    std::vector<unsigned char> chunk = StateSettingsOnly(state);
    // Returned before any slider is written, so a short state stays unchanged.
    if (chunk.size() < SettingsBytes) return chunk;
    PutSliderInChunk(chunk, Slider::Cabinet, 1);
    PutSliderInChunk(chunk, Slider::CabinetType, UserCabinetOption);
    std::vector<float> values;
    AppendUserCabinet(values, cabinet);
    // Grown first, as memcpy needs the room to exist.
    chunk.resize(SettingsBytes + values.size() * sizeof(float));
    std::memcpy(chunk.data() + SettingsBytes, values.data(), values.size() * sizeof(float));
    return chunk;
}
