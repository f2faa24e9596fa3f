// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/UserDataDirectory.h"

#include "platform/os/UserConfigDirectory.h"

// Windows keeps roaming settings and data in the one folder.
std::filesystem::path UserDataDirectory() { return UserConfigDirectory(); }
