// SPDX-License-Identifier: GPL-3.0-or-later
// The cabinet after the amplifier: its settings, its place in the block path
// and its response in the state (after slider numbers 1 to 64 through file
// handle 0).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "effect/CabinetResponses.h"
#include "effect/PreampParameters.h"
#include "effect/TTavrinEffect.h"
#include "runtime/ChunkCheck.h"

int TTavrinEffect::CabinetChoiceOf(double cabinet, double cabinetType) {
    const auto option = static_cast<int>(std::lround(cabinetType));
    return cabinet >= 0.5 && option >= 0 && option <= UserCabinetOption ? option : CabinetChoice::None;
}

void TTavrinEffect::SettleCabinetChoice(int choice) {
    cabinetChoice_.Want(choice);
    if (sampleRate > 0 && std::isfinite(sampleRate)) cabinetChoice_.Settle(sampleRate);
}

void TTavrinEffect::UpdateCabinet() {
    cabinetOn_ = SliderValues[Slider::Cabinet] >= 0.5;
    cabinetChoice_.Want(CabinetChoiceOf(SliderValues[Slider::Cabinet], SliderValues[Slider::CabinetType]));
    cabinetGain_ = std::pow(10.0, SliderValues[Slider::CabinetLevel] / 20.0);
}

bool TTavrinEffect::DoSampleBlock(const double* const* inputs, double* const* outputs, std::int32_t frames) {
    if (frames <= 0) return true;
    PreampBlock(inputs, outputs, frames);
    // With no response ever handed over the stage leaves the block as it is,
    // so the cabinet off is the amplifier alone, to the bit.
    cabinet_.Process(outputs[0], outputs[1], frames);
    if (cabinetOn_ && cabinetGain_ != 1.0) {
        for (std::int32_t i = 0; i < frames; ++i) {
            outputs[0][i] *= cabinetGain_;
            outputs[1][i] *= cabinetGain_;
        }
    }
    return true;
}

void TTavrinEffect::SettleCabinet() {
    if (sampleRate > 0 && std::isfinite(sampleRate)) {
        cabinetChoice_.Settle(sampleRate);
        // Nothing plays yet: the response starts whole, without a crossfade.
        cabinet_.Clear();
    }
}

void TTavrinEffect::DoSerialize() {
    for (double i = 1; i <= 64; i += 1) FileVar(0, SliderAt(i));
    FileHandle& file = FileHandles[0];
    if (file.Mode == FileHandle::Writing) {
        if (const std::shared_ptr<const UserCabinet> user = cabinetChoice_.User()) AppendUserCabinet(file.Data, *user);
        return;
    }
    // Reading, the cabinet is SetChunk's: the floats after the sliders are
    // read there, on the thread that restores, never in a block.
}

CabinetInChunk TTavrinEffect::ChunkCabinet(const void* data, std::size_t byteCount) {
    const std::size_t values = data == nullptr ? 0 : byteCount / sizeof(float);
    if (values <= SettingsValues) return std::monostate{};
    std::vector<float> tail(values - SettingsValues);
    std::memcpy(tail.data(), static_cast<const unsigned char*>(data) + SettingsValues * sizeof(float),
                tail.size() * sizeof(float));
    return ReadUserCabinet(tail);
}

std::string TTavrinEffect::ChunkCabinetProblem(const void* data, std::size_t byteCount) {
    const CabinetInChunk cabinet = ChunkCabinet(data, byteCount);
    if (const auto* problem = std::get_if<std::string>(&cabinet)) return *problem;
    return {};
}

bool TTavrinEffect::ChunkHoldsCabinet(const void* data, std::size_t byteCount) {
    // A count of 2^31 or more is a host's negative size: no chunk at all,
    // refused unread by the runtime.
    if (data == nullptr || byteCount > static_cast<std::size_t>(INT32_MAX) || byteCount % sizeof(float) != 0 ||
        byteCount / sizeof(float) <= SettingsValues)
        return false;
    float first = 0;
    std::memcpy(&first, static_cast<const unsigned char*>(data) + SettingsValues * sizeof(float), sizeof first);
    return first == CabinetChunkMarker;
}

std::int32_t TTavrinEffect::SetChunk(const void* data, std::uint32_t byteCount, bool isPreset) {
    // A tail that does not begin as a cabinet is what builds from before the
    // cabinet ignored, and still is; one that does is taken whole or not at all.
    std::shared_ptr<const UserCabinet> user;
    if (ChunkHoldsCabinet(data, byteCount)) {
        CabinetInChunk cabinet = ChunkCabinet(data, byteCount);
        auto* read = std::get_if<UserCabinet>(&cabinet);
        if (read == nullptr) return 0;
        user = std::make_shared<const UserCabinet>(std::move(*read));
    }
    const std::int32_t taken = TTavrin::SetChunk(data, byteCount, isPreset);
    // The restored settings chose the cabinet (DoSlider) before it is
    // settled. A state without one takes a user's cabinet away; where there is
    // none, nothing is done, so a restore in a block (a format that hands a
    // state to the audio thread) stays without locks and allocation.
    if (taken != 0 && (user != nullptr || cabinetChoice_.HasUser())) cabinetChoice_.SetUser(std::move(user));
    if (taken != 0 && settlesOnRestore && sampleRate > 0 && std::isfinite(sampleRate))
        cabinetChoice_.Settle(sampleRate);
    return taken;
}

std::int32_t TTavrinEffect::SetSettingsChunk(const void* data, std::uint32_t byteCount) {
    const auto settings = static_cast<std::uint32_t>(SettingsValues * sizeof(float));
    return TTavrin::SetChunk(data, std::min(byteCount, settings), false);
}

void TTavrinEffect::TakeRestoredCabinet(int choice, std::shared_ptr<const UserCabinet> user) {
    // The choice first, so that the user's cabinet is built for it once.
    cabinetChoice_.Want(choice);
    cabinetChoice_.SetUser(std::move(user));
    if (sampleRate > 0 && std::isfinite(sampleRate)) cabinetChoice_.Settle(sampleRate);
}
