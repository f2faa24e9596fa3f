// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/CabinetResponses.h"

#include "effect/cabinet/FactoryCabinets.h"

#include <samplerate.h>

// Resampling keeps the response's gain: the same sound spread over more (or
// fewer) samples sums to more (or less) unless scaled by the rate ratio.
std::vector<float> ResampledResponse(const std::vector<float>& response, double fromRate, double toRate,
                                     std::string& problem) {
    const double ratio = toRate / fromRate;
    // The extra place covers the fraction cut off: 1000 samples from 44100 to 48000 make 1088.4,
    // so 1089 places.
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(response.size()) * ratio) + 1);
    SRC_DATA data{};
    data.data_in = response.data();
    data.input_frames = static_cast<long>(response.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1)) {
        problem = src_strerror(error);
        return {};
    }
    out.resize(static_cast<std::size_t>(data.output_frames_gen));
    // From 48000 to 96000 the ratio is 2: twice the samples, each halved, so the sum stays the
    // same.
    for (float& sample : out) sample = static_cast<float>(sample / ratio);
    // An empty result stands for failure, so a success without samples becomes a single silent
    // one.
    if (out.empty()) out.push_back(0.0f);
    return out;
}

CabinetResponse FactoryCabinetAtRate(int option, double sampleRate) {
    const std::span<const FactoryCabinet> bank = FactoryCabinetBank();
    // An option outside the bank, None included, gives an empty response, which plays no cabinet.
    if (option < 0 || static_cast<std::size_t>(option) >= bank.size()) return {};
    return {FactoryCabinetResponse(bank[static_cast<std::size_t>(option)], sampleRate), {}};
}

// When the rates differ, problem must come in empty: text already there would skip the right
// channel and discard the left.
CabinetResponse UserCabinetAtRate(const UserCabinet& cabinet, double sampleRate, std::string& problem) {
    CabinetResponse response;
    if (cabinet.channels.empty()) return response;
    if (cabinet.sampleRate == sampleRate) {
        response.left = cabinet.channels[0];
        if (cabinet.channels.size() > 1) response.right = cabinet.channels[1];
        return response;
    }
    response.left = ResampledResponse(cabinet.channels[0], cabinet.sampleRate, sampleRate, problem);
    if (cabinet.channels.size() > 1 && problem.empty())
        response.right = ResampledResponse(cabinet.channels[1], cabinet.sampleRate, sampleRate, problem);
    // One failed channel drops both, since a left one alone would be repeated on the right.
    if (!problem.empty()) {
        problem = "the cabinet cannot be resampled: " + problem;
        response = {};
    }
    return response;
}
