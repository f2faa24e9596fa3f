// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiofile/SoundFileLength.h"

#include <cstdio>
#include <sstream>

// The log's line of the audio chunk reads "data : 768000 (should be 299956)"
// (WAV) or "SSND : ..." (AIFF) when the file holds less than it promises.
DeclaredLength DeclaredLengthAccordingToLog(SNDFILE* sound) {
    char log[8192] = {};
    sf_command(sound, SFC_GET_LOG_INFO, log, sizeof log);
    std::istringstream lines(log);
    DeclaredLength length;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("data :", 0) != 0 && line.rfind("SSND :", 0) != 0) continue;
        unsigned long long declared = 0, present = 0;
        const int numbers = std::sscanf(line.c_str() + 6, "%llu (should be %llu)", &declared, &present);
        if (numbers >= 1 && (declared == 0 || declared == 0xffffffffULL)) {
            length.known = false;
        } else if (numbers == 2 && present < declared) {
            length.cutShort = "its header promises " + std::to_string(declared) + " bytes of audio, the file holds " +
                              std::to_string(present);
        }
    }
    return length;
}
