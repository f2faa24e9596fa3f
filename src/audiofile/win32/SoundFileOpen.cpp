// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// libsndfile declares its wide-character open (in terms of windows.h) only
// when asked to.
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#include "audiofile/SoundFileOpen.h"

SNDFILE* OpenSoundFile(const std::filesystem::path& path, int mode, SF_INFO& info) {
    return sf_wchar_open(path.c_str(), mode, &info);
}
