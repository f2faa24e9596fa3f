// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpulseResponse.h"

#include "ToolError.h"
#include "audiofile/ImpulseResponseFile.h"

// Unwraps the reader's answer: the cabinet is moved out, a refusal becomes an exception.
UserCabinet loadImpulseResponse(const std::filesystem::path& path, int sampleRate, int outputChannels,
                                const char* channelsOption) {
    ImpulseResponseRead read = ReadImpulseResponseFile(path, sampleRate, outputChannels);
    if (auto* cabinet = std::get_if<UserCabinet>(&read)) return std::move(*cabinet);
    const ImpulseResponseRefusal& refusal = std::get<ImpulseResponseRefusal>(read);
    // A count of 0 marks a refusal that is not about channels, and the reader's own reason is
    // passed on.
    if (refusal.channels == 0) throw ToolError(refusal.reason);
    const std::string channels = std::to_string(refusal.channels);
    const std::string output = std::to_string(outputChannels);
    // The caller's option is offered only when it has one: a response of 4 channels for an output
    // of 2 suggests that option with 4.
    throw UsageError(
        "impulse response " + path.string() + " has " + channels + " channels and the output " + output +
        ", so some would go unused; give a response with at most " + output + " channels" +
        (channelsOption != nullptr ? std::string(" or ") + channelsOption + " " + channels : std::string()));
}
