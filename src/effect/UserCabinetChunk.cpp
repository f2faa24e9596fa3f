// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/UserCabinetChunk.h"

#include "effect/CabinetResponses.h"
#include "effect/StateChunk.h"
#include "effect/TTavrinEffect.h"

#include <cstring>

std::vector<unsigned char> StatePlayingUserCabinet(std::span<const unsigned char> state, const UserCabinet& cabinet) {
    constexpr std::size_t settingsBytes = TTavrinEffect::SettingsValues * sizeof(float);
    if (state.size() < settingsBytes) return {state.begin(), state.end()};
    std::vector<unsigned char> chunk(state.begin(), state.begin() + settingsBytes);
    PutSliderInChunk(chunk, Slider::Cabinet, 1);
    PutSliderInChunk(chunk, Slider::CabinetType, UserCabinetOption);
    std::vector<float> values;
    AppendUserCabinet(values, cabinet);
    chunk.resize(settingsBytes + values.size() * sizeof(float));
    std::memcpy(chunk.data() + settingsBytes, values.data(), values.size() * sizeof(float));
    return chunk;
}
