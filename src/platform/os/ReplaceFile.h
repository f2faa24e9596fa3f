// SPDX-License-Identifier: GPL-3.0-or-later
// A file's whole new contents put in place at once: written beside it under
// a name of this thread and moment, then renamed over it, so that a reader
// (another instance, a crash half way) sees the old file or the new one,
// never a mix. The folder must exist.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Empty on success, otherwise why not (the system's words); the old file is
// left as it was.
std::string ReplaceFileWhole(const std::filesystem::path& target, std::string_view bytes);
