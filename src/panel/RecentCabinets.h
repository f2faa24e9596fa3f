// SPDX-License-Identifier: GPL-3.0-or-later
// The impulse response files the user loaded last, newest first, kept for
// every instance and session in one file: the user's settings folder's
// "cabinets-recent", one absolute path per line (UTF-8), replaced whole on
// each change. Lines that are no absolute path (a damaged or hand-edited
// file) are passed over, and so are repeats.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr std::size_t RecentCabinetsKept = 8;

// Where the list lives; empty when the system names no settings folder.
std::filesystem::path RecentCabinetsFile();

// The list as the file holds it (empty when there is none).
std::vector<std::filesystem::path> ReadRecentCabinets(const std::filesystem::path& file);
// Puts a file at the top (moved there when listed already), keeping the
// newest RecentCabinetsKept. Empty on success, otherwise why not.
std::string AddRecentCabinet(const std::filesystem::path& file, const std::filesystem::path& loaded);
// Takes a file off the list (one that is gone). Empty on success.
std::string RemoveRecentCabinet(const std::filesystem::path& file, const std::filesystem::path& gone);
