// SPDX-License-Identifier: GPL-3.0-or-later
// A sound file opened by its path as the system names it: Windows paths are
// UTF-16 and reach libsndfile whole, whatever the user's code page.
#pragma once

#include <sndfile.h>

#include <filesystem>

// libsndfile's sf_open for a path; null with sf_strerror(nullptr) saying why.
SNDFILE* OpenSoundFile(const std::filesystem::path& path, int mode, SF_INFO& info);
