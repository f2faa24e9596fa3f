// SPDX-License-Identifier: GPL-3.0-or-later
// A saved state with a user's cabinet on: the default settings with Cabinet
// on and Cabinet Type at User, and the cabinet's response (a decaying
// two-channel one unless given), as the effect itself saves it.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "effect/PreampParameters.h"
#include "effect/TTavrinEffect.h"

inline std::vector<unsigned char> StateWithUserCabinet(const UserCabinet& cabinet) {
    TTavrinEffect effect;
    effect.SliderValues[static_cast<std::size_t>(ParameterNamed("Cabinet").slider)] = 1;
    effect.SliderValues[static_cast<std::size_t>(ParameterNamed("Cabinet Type").slider)] =
        ParameterNamed("Cabinet Type").max;
    effect.UseUserCabinet(std::make_shared<const UserCabinet>(cabinet));
    void* data = nullptr;
    const std::int32_t size = effect.GetChunk(&data, false);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

inline std::vector<unsigned char> StateWithUserCabinet(double rate = 48000.0) {
    UserCabinet cabinet{"my 2x12.wav", rate, {std::vector<float>(1200), std::vector<float>(1200)}};
    for (std::size_t i = 0; i < cabinet.channels[0].size(); ++i) {
        cabinet.channels[0][i] = static_cast<float>(std::exp(-0.004 * i) * std::cos(0.07 * i) * 0.4);
        cabinet.channels[1][i] = static_cast<float>(std::exp(-0.006 * i) * std::sin(0.05 * i + 1) * 0.3);
    }
    return StateWithUserCabinet(cabinet);
}
