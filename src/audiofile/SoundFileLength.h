// SPDX-License-Identifier: GPL-3.0-or-later
// What a sound file's header says of its audio's length, against what the
// file holds. libsndfile shortens the audio of a file cut short to what is
// there and says so only in its log, so a reader that must tell a whole file
// from a damaged one asks here.
#pragma once

#include <sndfile.h>

#include <string>

struct DeclaredLength {
    // False for a stream's "up to the end" (a size of 0 or 0xffffffff): no
    // length, and no damage.
    bool known = true;
    // Empty when the file holds what its header says.
    std::string cutShort;
};

DeclaredLength DeclaredLengthAccordingToLog(SNDFILE* sound);
