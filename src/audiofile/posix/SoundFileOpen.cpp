// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiofile/SoundFileOpen.h"

// A POSIX path is already narrow bytes, so it goes through unconverted.
SNDFILE* OpenSoundFile(const std::filesystem::path& path, int mode, SF_INFO& info) {
    return sf_open(path.c_str(), mode, &info);
}
