// SPDX-License-Identifier: GPL-3.0-or-later
// The builds without libsndfile (Windows, until it is built for them): every
// file is refused with the reason, so that a caller shows it as it would any
// other. src/CMakeLists.txt picks this file or ImpulseResponseFile.cpp.
#include "audiofile/ImpulseResponseFile.h"

ImpulseResponseRead ReadImpulseResponseFile(const std::filesystem::path&, double, int) {
    return ImpulseResponseRefusal{"reading impulse response files is not available in this build"};
}

bool ImpulseResponseFilesReadable() { return false; }
