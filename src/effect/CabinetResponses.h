// SPDX-License-Identifier: GPL-3.0-or-later
// The responses the Cabinet Type options stand for, made at the session's
// rate for the cabinet stage.
#pragma once

#include <string>
#include <vector>

#include "effect/PreampParameters.h"
#include "effect/UserCabinet.h"

// The option that plays the user's own response; the ones before it are the
// factory cabinets.
inline constexpr int UserCabinetOption = static_cast<int>(CabinetTypeOptions.size()) - 1;

// One response per channel; an empty right one repeats the left, both empty
// plays no cabinet.
struct CabinetResponse {
    std::vector<float> left;
    std::vector<float> right;
};

CabinetResponse FactoryCabinetAtRate(int option, double sampleRate);
// The user's response at the session's rate (resampled when it was saved at
// another); empty, with `problem` saying why, when it cannot be made.
CabinetResponse UserCabinetAtRate(const UserCabinet& cabinet, double sampleRate, std::string& problem);
// One channel of a response taken from one rate to another with
// libsamplerate's best sinc, its gain kept; empty, with `problem` saying
// why, when it cannot be made. The tools share it for the responses they
// read.
std::vector<float> ResampledResponse(const std::vector<float>& response, double fromRate, double toRate,
                                     std::string& problem);
