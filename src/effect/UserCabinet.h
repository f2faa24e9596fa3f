// SPDX-License-Identifier: GPL-3.0-or-later
// The impulse response a user loaded as their cabinet, as the state carries
// it: the response itself (not a path), so that a session opens with the same
// sound on another machine, operating system or plug-in format.
//
// In the state chunk it follows the serialize section's 65 floats, as floats
// like the rest, so that every value is one the chunk check reads:
//   CabinetChunkMarker, the layout version, the sample rate, the channel
//   count, the frames per channel, the name's length in bytes, each byte of
//   the name (UTF-8), then the samples channel after channel.
// A state without a user cabinet has nothing after the 65 floats, so it is
// the chunk it always was. Builds from before the cabinet refuse the longer
// chunk (PreampInstance expects its own length) or, in the VST 2.x build,
// restore the amplifier's settings and ignore what follows them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct UserCabinet {
    // The file's name, shown on the panel.
    std::string name;
    // The rate the samples are at: the session's when the user loaded it.
    double sampleRate = 0;
    // One response per channel (one or two), all of one length.
    std::vector<std::vector<float>> channels;
};

// The first value of the cabinet's part of the chunk: no slider value of a
// state from before (a marker, then values within each slider's range) is it.
inline constexpr float CabinetChunkMarker = -2000.0f;
inline constexpr float CabinetChunkVersion = 1.0f;
// Cabinets ring for milliseconds, rooms for a second or two; a response
// longer than this is not one (and would make the state huge).
inline constexpr double UserCabinetLongestSeconds = 10.0;
inline constexpr std::size_t UserCabinetLongestName = 255;
inline constexpr double UserCabinetLowestRate = 8000.0;
inline constexpr double UserCabinetHighestRate = 768000.0;
// Marker, version, rate, channels, frames, name length, then the name and the
// samples.
inline constexpr std::size_t UserCabinetHeaderValues = 6;
// The most floats a cabinet takes in the chunk: the longest name and two
// channels of the longest response at the highest rate.
inline constexpr std::size_t UserCabinetLongestValues =
    UserCabinetHeaderValues + UserCabinetLongestName +
    2 * static_cast<std::size_t>(UserCabinetLongestSeconds * UserCabinetHighestRate);

// Why a cabinet cannot be used as it is (no channel, channels of unequal
// length, empty, longer than UserCabinetLongestSeconds, a sample not a finite
// number, a rate outside the range); empty when it can.
std::string UserCabinetProblem(const UserCabinet& cabinet);

// Appends the cabinet (which UserCabinetProblem passes) to the chunk's floats.
void AppendUserCabinet(std::vector<float>& values, const UserCabinet& cabinet);

// Reads the floats after the serialize section: no cabinet when there are
// none, the cabinet, or why they are not one (one line for the host's log).
using CabinetInChunk = std::variant<std::monostate, UserCabinet, std::string>;
CabinetInChunk ReadUserCabinet(std::span<const float> values);
