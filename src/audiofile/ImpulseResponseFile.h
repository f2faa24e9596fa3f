// SPDX-License-Identifier: GPL-3.0-or-later
// A user's impulse response read from a file (WAV, FLAC, AIFF or any other
// format libsndfile reads, at any rate) into the cabinet the state carries:
// one function for the plug-ins, the panel and the command-line programs, so
// that a file sounds the same wherever it is loaded.
#pragma once

#include "effect/UserCabinet.h"

#include <filesystem>
#include <string>
#include <variant>

struct ImpulseResponseRefusal {
    // One line naming the file: why it is not a response.
    std::string reason;
    // The file's channel count when it has more than the caller takes (so
    // that a program can name its own option for more); 0 otherwise.
    int channels = 0;
};

using ImpulseResponseRead = std::variant<UserCabinet, ImpulseResponseRefusal>;

// The response at `sampleRate` (resampled with the effect's resampler when
// the file is at another), named after the file, its leading silence
// trimmed. A file is taken whole or refused: missing, not a regular file,
// unreadable, damaged (cut short or failing to decode part way), empty,
// holding only silence, longer than UserCabinetLongestSeconds, holding a
// sample that is not a finite number or far beyond full scale, or with more
// than `mostChannels` channels. A cabinet takes one or two; only a program
// convolving on its own may ask for more.
ImpulseResponseRead ReadImpulseResponseFile(const std::filesystem::path& path, double sampleRate, int mostChannels = 2);
