// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/UserCabinet.h"

#include <algorithm>
#include <cmath>

namespace {

// Checks a user's cabinet and converts it to and from the run of floats that follows the settings
// in a state. Writing checks nothing and relies on the caller having passed the cabinet through
// UserCabinetProblem. Reading tests the header before it sizes or copies by it, then puts the
// finished cabinet through that same check. Problems come back as text, and nothing is kept
// between calls.
bool IsWholeIn(float value, double lowest, double highest) {
    // NaN and infinities fail, and so does 2.5, whose floor is 2. What passes can be cast to an
    // integer without loss.
    return std::isfinite(value) && value == std::floor(value) && value >= lowest && value <= highest;
}

std::string Number(double value) {
    std::string text = std::to_string(value);
    // std::to_string gives six decimals, so 44100.000000 becomes "44100." here and loses its point
    // below; the zeros before the point stay.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string UserCabinetProblem(const UserCabinet& cabinet) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(cabinet.sampleRate >= UserCabinetLowestRate && cabinet.sampleRate <= UserCabinetHighestRate) ||
        cabinet.sampleRate != std::floor(cabinet.sampleRate))
        return "the cabinet's sample rate " + Number(cabinet.sampleRate) + " Hz is not one audio runs at";
    // Must come before front() below, which is undefined on an empty vector.
    if (cabinet.channels.empty() || cabinet.channels.size() > 2)
        return "the cabinet has " + std::to_string(cabinet.channels.size()) + " channels (one or two are usable)";
    const std::size_t frames = cabinet.channels.front().size();
    if (frames == 0) return "the cabinet's response is empty";
    for (const std::vector<float>& channel : cabinet.channels)
        if (channel.size() != frames) return "the cabinet's channels differ in length";
    // Exactly the longest time still passes: at 48000 Hz that is 480000 frames.
    if (static_cast<double>(frames) > UserCabinetLongestSeconds * cabinet.sampleRate)
        return "the cabinet's response lasts " + Number(static_cast<double>(frames) / cabinet.sampleRate) +
               " s, longer than " + Number(UserCabinetLongestSeconds) + " s";
    for (const std::vector<float>& channel : cabinet.channels) {
        // The first bad sample in the channel; its distance from the start is the frame reported,
        // counted from 0.
        const auto bad = std::find_if_not(channel.begin(), channel.end(), [](float s) { return std::isfinite(s); });
        if (bad != channel.end())
            return "the cabinet's response holds a sample that is not a finite number (frame " +
                   std::to_string(bad - channel.begin()) + ")";
    }
    if (cabinet.name.size() > UserCabinetLongestName) return "the cabinet's name is longer than 255 bytes";
    return {};
}

void AppendUserCabinet(std::vector<float>& values, const UserCabinet& cabinet) {
    // These six values must keep the order in which ReadUserCabinet indexes them. Whole numbers up
    // to 16777216 are exact in a float, and the longest response has 7680000 frames.
    values.push_back(CabinetChunkMarker);
    values.push_back(CabinetChunkVersion);
    values.push_back(static_cast<float>(cabinet.sampleRate));
    values.push_back(static_cast<float>(cabinet.channels.size()));
    values.push_back(static_cast<float>(cabinet.channels.front().size()));
    values.push_back(static_cast<float>(cabinet.name.size()));
    // Through unsigned char because char may be signed: byte 0xC3 must be stored as 195, as the
    // reader refuses a negative value.
    for (const char c : cabinet.name) values.push_back(static_cast<float>(static_cast<unsigned char>(c)));
    for (const std::vector<float>& channel : cabinet.channels)
        values.insert(values.end(), channel.begin(), channel.end());
}

CabinetInChunk ReadUserCabinet(std::span<const float> values) {
    if (values.empty()) return std::monostate{};
    if (values[0] != CabinetChunkMarker) return std::string("state has values after the settings that are no cabinet");
    // Guards the reads of values[1] to values[5] below.
    if (values.size() < UserCabinetHeaderValues) return std::string("state holds a cabinet cut short");
    if (values[1] != CabinetChunkVersion)
        return "state holds a cabinet of layout " + Number(values[1]) + ", which this version does not read";
    UserCabinet cabinet;
    if (!IsWholeIn(values[2], UserCabinetLowestRate, UserCabinetHighestRate))
        return "state holds a cabinet at " + Number(values[2]) + " Hz, not a rate audio runs at";
    cabinet.sampleRate = values[2];
    if (!IsWholeIn(values[3], 1, 2)) return "state holds a cabinet of " + Number(values[3]) + " channels";
    // The limit depends on the rate, so the rate is checked first. Bounding the count also keeps
    // the cast and the product below from overflowing.
    if (!IsWholeIn(values[4], 1, UserCabinetLongestSeconds * cabinet.sampleRate))
        return "state holds a cabinet of " + Number(values[4]) + " frames, none or more than " +
               Number(UserCabinetLongestSeconds) + " s";
    if (!IsWholeIn(values[5], 0, UserCabinetLongestName))
        return "state holds a cabinet name of " + Number(values[5]) + " bytes";
    const auto channels = static_cast<std::size_t>(values[3]);
    const auto frames = static_cast<std::size_t>(values[4]);
    const auto nameLength = static_cast<std::size_t>(values[5]);
    // Two channels of 1000 frames with an 8-byte name make 6 + 8 + 2000 = 2014 floats. The size
    // must match exactly, so extra values are refused as well as missing ones, and the copies
    // below stay inside the span.
    const std::size_t expected = UserCabinetHeaderValues + nameLength + channels * frames;
    if (values.size() != expected)
        return "state holds a cabinet of " + std::to_string(values.size() * sizeof(float)) + " bytes where " +
               std::to_string(expected * sizeof(float)) + " were expected";
    for (std::size_t i = 0; i < nameLength; ++i) {
        const float byte = values[UserCabinetHeaderValues + i];
        if (!IsWholeIn(byte, 0, 255)) return std::string("state holds a cabinet name that is not text");
        cabinet.name += static_cast<char>(static_cast<unsigned char>(byte));
    }
    const float* samples = values.data() + UserCabinetHeaderValues + nameLength;
    for (std::size_t c = 0; c < channels; ++c, samples += frames)
        cabinet.channels.emplace_back(samples, samples + frames);
    // The samples have not been looked at until here; this finds any that are not finite.
    if (std::string problem = UserCabinetProblem(cabinet); !problem.empty()) return "state: " + problem;
    return cabinet;
}
