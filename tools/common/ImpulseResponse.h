// SPDX-License-Identifier: GPL-3.0-or-later
// An impulse response read for a program (a cabinet, a room) through the
// plug-ins' own reader (audiofile/ImpulseResponseFile.h): any file libsndfile
// reads, resampled to the program's rate, its leading silence trimmed.
#pragma once

#include "effect/UserCabinet.h"

#include <filesystem>

// Throws ToolError for a file the reader refuses (missing, not a regular
// file, unreadable, damaged, empty, only silence, longer than
// UserCabinetLongestSeconds, a sample not a finite number or far beyond full
// scale); UsageError for a file with more channels than the output, which
// could not all be used (naming the caller's option for more output
// channels, when it has one).
UserCabinet loadImpulseResponse(const std::filesystem::path& path, int sampleRate, int outputChannels,
                                const char* channelsOption = nullptr);
